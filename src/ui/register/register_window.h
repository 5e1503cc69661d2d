#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "register/channel_register.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tch::ui {

class ChannelHistoryWindow;

// "Реестр каналов": the channels of an open register, one a row
// (designation, ends, stations, simple sections, length, the date of the
// last measurement and its overall verdict, coloured), with the filters of
// `list` (failing only, not measured since a date). Opening a channel (a
// double click, "Открыть трассу") hands its current route to the results
// window; "История" opens the channel's history.
class RegisterWindow : public QWidget {
  Q_OBJECT

 public:
  enum Column {
    kDesignation,
    kEnds,
    kStations,
    kSimpleSections,
    kLength,
    kLastMeasured,
    kVerdict,
    kColumns
  };

  RegisterWindow(reg::ChannelRegister opened, QWidget* parent = nullptr);
  ~RegisterWindow() override;

  reg::ChannelRegister& channelRegister() { return register_; }
  QTableWidget* table() const { return table_; }
  QCheckBox* failingFilter() const { return failing_; }
  QCheckBox* sinceFilter() const { return sinceEnabled_; }
  QDateEdit* sinceDate() const { return since_; }

  // Reads the list again with the filters as they are set.
  void Refresh();
  // The designation of the selected row; empty for none.
  QString SelectedDesignation() const;
  // Hands the selected channel's current route on (routeOpener).
  void OpenSelected();
  // The history of the selected channel, in a window of its own.
  ChannelHistoryWindow* ShowHistory();

  // What opening a channel does with its current route text.
  using RouteOpener = std::function<void(const QString& designation, const std::string& route)>;
  void setRouteOpener(RouteOpener opener) { opener_ = std::move(opener); }

 private:
  reg::ChannelRegister register_;
  QTableWidget* table_ = nullptr;
  QCheckBox* failing_ = nullptr;
  QCheckBox* sinceEnabled_ = nullptr;
  QDateEdit* since_ = nullptr;
  QLabel* count_ = nullptr;
  RouteOpener opener_;
};

// The colour a verdict of the register is shown on: failed red, met green,
// no norm grey; none for a channel not measured.
QColor VerdictColour(const std::string& stored);

}  // namespace tch::ui
