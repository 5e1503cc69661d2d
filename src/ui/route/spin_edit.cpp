/*
 * Edits a bounded whole number whose only store is the text of the line edit: value() parses that
 * text on each call, and setValue() overwrites it. Typing is filtered by character alone, so the
 * text may be unfinished or out of range until ApplyBounds() settles it when the focus leaves.
 * Stepping reads the value, adds to it and writes it back within the range.
 */
#include "ui/route/spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace tch::ui {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  setAccelerated(false);
  lineEdit()->setText(QStringLiteral("0"));
}

bool SpinEdit::WholeNumber(const QString& fieldText, int& value) {
  const QString text = fieldText.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return false;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c < u'0' || c > u'9') return false;
    magnitude = magnitude * 10 + (c.unicode() - u'0');
    // Checked at each digit, so the 64-bit magnitude cannot overflow however long the text is. One
    // above the 32-bit maximum passes here because -2147483648 is valid; the check after the loop
    // refuses it without the minus.
    if (magnitude > 0x7FFFFFFFLL + 1) return false;  // not a 32-bit integer
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 0x7FFFFFFFLL) return false;
  value = static_cast<int>(signedValue);
  return true;
}

bool SpinEdit::TextValue(int& value) const { return WholeNumber(lineEdit()->text(), value); }

int SpinEdit::Clamp(long long value) const {
  return static_cast<int>(std::clamp<long long>(value, minimum_, maximum_));
}

int SpinEdit::value() const {
  int v = 0;
  return TextValue(v) ? v : minimum_;
}

void SpinEdit::setValue(int value) { lineEdit()->setText(QString::number(Clamp(value))); }

void SpinEdit::setRange(int minimum, int maximum) {
  // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds. The text
  // shown is not adjusted here.
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
}

void SpinEdit::stepBy(int steps) {
  setValue(static_cast<int>(std::clamp<long long>(
      static_cast<long long>(value()) + static_cast<long long>(steps) * increment_, minimum_,
      maximum_)));
  lineEdit()->selectAll();
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
  const QChar decimalPoint = locale().decimalPoint().front();
  for (const QChar c : input) {
    const bool allowed = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u',' ||
                         c == u'.' || c == decimalPoint;
    if (!allowed) return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& /*input*/) const {}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  ApplyBounds();
}

// With a range of 0 to 100, 250 becomes 100. A value in range leaves the text as typed, so 007 is
// not rewritten.
void SpinEdit::ApplyBounds() {
  int v = 0;
  if (!TextValue(v)) {
    setValue(minimum_);
  } else if (Clamp(v) != v) {
    setValue(Clamp(v));
  }
}

}  // namespace tch::ui
