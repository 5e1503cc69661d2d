#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string_view>

#include "route/channel_details.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tch::ui {

// "Сведения о канале": the channel's designation and ends, the organisation
// and the fields of the measurement, each optional, as a form. A date is
// written ДД.ММ.ГГГГ; the form is not accepted while a date it holds is no
// day of the calendar. The lines of fields the program does not know are
// shown and kept as they are.
class ChannelDetailsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ChannelDetailsDialog(const ChannelDetails& details, QWidget* parent = nullptr);

  // The details as the form holds them now, the other lines as given.
  ChannelDetails details() const;

  // The editor of a field by its JSON key ("designation", "purpose"...); its
  // objectName is the key followed by "Edit". The purpose is an editable
  // combo box.
  QLineEdit* editor(std::string_view jsonKey) const;
  QComboBox* purposeBox() const { return purpose_; }

  // Why the form cannot be accepted now (a date that is no date); empty
  // when it can.
  QString Problem() const;

  void accept() override;

 private:
  ChannelDetails original_;
  std::map<std::string_view, QLineEdit*> editors_;
  QComboBox* purpose_ = nullptr;
  QLabel* problem_ = nullptr;
};

}  // namespace tch::ui
