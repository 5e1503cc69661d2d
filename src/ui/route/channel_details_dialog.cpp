/*
 * Edits the details of a channel in a form generated from the table of detail fields. The
 * constructor makes one editor per field and files it under the field's JSON key; details() and
 * Problem() later walk the same table and read the editors back by that key. Pressing OK goes
 * through accept(), which keeps the dialog open while a date is malformed.
 */
#include "ui/route/channel_details_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/qt_text.h"

namespace tch::ui {
namespace {

// Fields are told apart by the member they point to, so changing a label or JSON key does not
// affect the date check.
bool IsDateField(const ChannelDetailField& field) {
  return field.member == &ChannelDetails::measuredOn ||
         field.member == &ChannelDetails::calibratedOn;
}

}  // namespace

ChannelDetailsDialog::ChannelDetailsDialog(const ChannelDetails& details, QWidget* parent)
    : QDialog(parent), original_(details) {
  setObjectName(QStringLiteral("ChannelDetailsDialog"));
  setWindowTitle(QStringLiteral("Сведения о канале"));
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (const ChannelDetailField& field : ChannelDetailFields()) {
    const QString value = FromUtf8(details.*field.member);
    QWidget* widget = nullptr;
    if (field.member == &ChannelDetails::purpose) {
      purpose_ = new QComboBox(this);
      purpose_->setEditable(true);
      for (std::string_view purpose : kMeasurementPurposes) purpose_->addItem(FromUtf8(purpose));
      // Adding items to an empty combo box selects the first one; clearing that keeps a suggestion
      // from counting as chosen when the stored value is empty or different.
      purpose_->setCurrentIndex(-1);
      purpose_->setCurrentText(value);
      purpose_->lineEdit()->setPlaceholderText(QStringLiteral("выберите или впишите"));
      // The combo box's inner line edit is filed, so that every field is read in the same way; the
      // object name below goes to the combo box itself.
      editors_[field.jsonKey] = purpose_->lineEdit();
      widget = purpose_;
    } else {
      auto* edit = new QLineEdit(value, this);
      if (IsDateField(field)) {
        edit->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
        // Ten characters are exactly the length of a date such as 18.12.2026.
        edit->setMaxLength(10);
      }
      editors_[field.jsonKey] = edit;
      widget = edit;
    }
    widget->setObjectName(FromUtf8(field.jsonKey) + QStringLiteral("Edit"));
    widget->setMinimumWidth(320);
    form->addRow(FromUtf8(field.label) + QLatin1Char(':'), widget);
  }
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("Все поля необязательны. Сведения хранятся в файле трассы и стоят в "
                     "заголовке листа норм и протокола; незаполненное печатается линией для "
                     "записи от руки."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addLayout(form);
  if (!details.otherLines.empty()) {
    QStringList lines;
    // The label shows rich text, so a line containing a<b has to become a&lt;b, or part of it
    // could be taken for a tag.
    for (const std::string& line : details.otherLines) lines << FromUtf8(line).toHtmlEscaped();
    auto* others =
        new QLabel(QStringLiteral("Другие строки сведений файла (сохраняются как есть):<br/>%1")
                       .arg(lines.join(QStringLiteral("<br/>"))),
                   this);
    others->setObjectName(QStringLiteral("OtherDetailLines"));
    others->setWordWrap(true);
    others->setTextFormat(Qt::RichText);
    layout->addWidget(others);
  }
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("DetailsProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #a00000;"));
  problem_->hide();
  layout->addWidget(problem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  // accept() is virtual, so this connection reaches the override below and its date check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Returns null for an unknown key; the callers below use the result unchecked, relying on the
// constructor having made an editor for each field.
QLineEdit* ChannelDetailsDialog::editor(std::string_view jsonKey) const {
  const auto found = editors_.find(jsonKey);
  return found == editors_.end() ? nullptr : found->second;
}

ChannelDetails ChannelDetailsDialog::details() const {
  // Starting from the original keeps whatever has no editor, such as otherLines.
  ChannelDetails details = original_;
  for (const ChannelDetailField& field : ChannelDetailFields())
    details.*field.member = editor(field.jsonKey)->text().trimmed().toStdString();
  return details;
}

QString ChannelDetailsDialog::Problem() const {
  for (const ChannelDetailField& field : ChannelDetailFields()) {
    if (!IsDateField(field)) continue;
    const std::string text = editor(field.jsonKey)->text().trimmed().toStdString();
    // An empty date is allowed. Only the first bad date in field order is reported, and both
    // arguments go in with one call, so a typed %1 is not replaced in turn.
    if (!text.empty() && !IsDetailDate(text))
      return QStringLiteral("%1: «%2» — не дата; дата пишется ДД.ММ.ГГГГ, например 18.12.2026.")
          .arg(FromUtf8(field.label), QString::fromStdString(text));
  }
  return {};
}

void ChannelDetailsDialog::accept() {
  const QString problem = Problem();
  if (!problem.isEmpty()) {
    problem_->setText(problem);
    problem_->show();
    return;
  }
  QDialog::accept();
}

}  // namespace tch::ui
