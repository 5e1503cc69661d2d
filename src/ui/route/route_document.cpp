/*
 * Holds the results window's route and tells listeners about it through changed(). Each mutator
 * assigns its fields before emitting, so a slot that reads the document back sees the new state
 * whole. Replace and Clear swap everything, while Edit, SetDetails and MarkSaved touch only their
 * own part and the modified flag. The titles are worked out from the file path and the stations on
 * each call, so nothing has to be kept in step with them.
 */
#include "ui/route/route_document.h"

#include <QFileInfo>

#include "norms/result_cells.h"
#include "text/error.h"

namespace tch::ui {
namespace {

// Gives -1 for a text that ParseStationNumber refuses with Error, so comparing half-typed stations
// does not throw.
std::int32_t NumberOf(const StationEntry& e) {
  try {
    return ParseStationNumber(e.numberText);
  } catch (const Error&) {
    return -1;
  }
}

}  // namespace

void RouteDocument::Replace(std::vector<StationEntry> stations, QString filePath, bool modified,
                            std::vector<std::string> fileComments, ChannelDetails details) {
  stations_ = std::move(stations);
  filePath_ = std::move(filePath);
  fileComments_ = std::move(fileComments);
  details_ = std::move(details);
  modified_ = modified;
  emit changed();
}

void RouteDocument::Edit(std::vector<StationEntry> stations, bool modified) {
  stations_ = std::move(stations);
  modified_ = modified;
  emit changed();
}

void RouteDocument::SetDetails(ChannelDetails details) {
  // Equal details neither set the modified flag nor emit changed().
  if (details == details_) return;
  details_ = std::move(details);
  modified_ = true;
  emit changed();
}

void RouteDocument::MarkSaved(QString filePath) {
  filePath_ = std::move(filePath);
  modified_ = false;
  emit changed();
}

void RouteDocument::Clear() { Replace({}, {}, false); }

QString RouteDocument::DisplayName() const {
  if (filePath_.isEmpty()) return QStringLiteral("Новая трасса");
  return QFileInfo(filePath_).fileName();
}

QString RouteDocument::WindowTitle() const {
  const QString caption = QString::fromUtf8(kResultsWindowCaption.data(),
                                            static_cast<qsizetype>(kResultsWindowCaption.size()));
  if (!hasRoute()) return caption;
  // Qt shows "[*]" as an asterisk while the window is marked modified, and as nothing otherwise.
  return caption + QStringLiteral(" — ") + DisplayName() + QStringLiteral("[*]");
}

bool SameStations(const std::vector<StationEntry>& a, const std::vector<StationEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const StationEntry& x = a[i];
    const StationEntry& y = b[i];
    if (NumberOf(x) != NumberOf(y) || x.isTerminal != y.isTerminal ||
        x.transitType != y.transitType || x.receiveEquipment != y.receiveEquipment ||
        x.transmitEquipment != y.transmitEquipment || x.lineEquipment != y.lineEquipment ||
        x.lengthKm != y.lengthKm)
      return false;
  }
  return true;
}

}  // namespace tch::ui
