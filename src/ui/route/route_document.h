#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "route/channel_details.h"
#include "route/station.h"

namespace tch::ui {

// The route the results window shows, as a document: its stations, the file
// it was opened from or saved to (none for a route entered by hand and not
// saved yet), and whether it has changed since it was last saved or opened.
class RouteDocument : public QObject {
  Q_OBJECT

 public:
  explicit RouteDocument(QObject* parent = nullptr) : QObject(parent) {}

  const std::vector<StationEntry>& stations() const { return stations_; }
  bool hasRoute() const { return !stations_.empty(); }
  // The absolute path of the route's file; empty for a route not saved yet.
  const QString& filePath() const { return filePath_; }
  bool isModified() const { return modified_; }
  // The lines the route's file had before its first station (its comments),
  // written back at the head of the file by a save; none for a route typed
  // in, or a file without them.
  const std::vector<std::string>& fileComments() const { return fileComments_; }
  // The channel's details, kept in the route file's "#@" lines.
  const ChannelDetails& details() const { return details_; }

  // The document becomes `stations` from `filePath` (empty: none), with the
  // file's comments and the channel's details.
  void Replace(std::vector<StationEntry> stations, QString filePath, bool modified,
               std::vector<std::string> fileComments = {}, ChannelDetails details = {});
  // The same route's stations changed (the route table): its file and the
  // file's comments stay.
  void Edit(std::vector<StationEntry> stations, bool modified);
  // The channel's details become `details`; the document is modified when
  // they differ from what it held.
  void SetDetails(ChannelDetails details);
  // Saved as `filePath`: no longer modified.
  void MarkSaved(QString filePath);
  // No route at all (a new route whose entry was abandoned).
  void Clear();

  // The file name, or "Новая трасса" for a route not saved yet.
  QString DisplayName() const;
  // "Расчётные нормы", followed by the route's name and the modified mark
  // placeholder "[*]" when there is a route.
  QString WindowTitle() const;

 signals:
  void changed();

 private:
  std::vector<StationEntry> stations_;
  QString filePath_;
  std::vector<std::string> fileComments_;
  ChannelDetails details_;
  bool modified_ = false;
};

// Whether two routes hold the same stations (numbers compared as numbers).
bool SameStations(const std::vector<StationEntry>& a, const std::vector<StationEntry>& b);

}  // namespace tch::ui
