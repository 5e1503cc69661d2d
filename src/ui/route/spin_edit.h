#pragma once

#include <QAbstractSpinBox>

namespace tch::ui {

// The section length field: a whole number between a minimum and a maximum,
// stepped by its arrows or typed. Typing accepts digits, a sign and the
// decimal separator, in any order and any amount, so the text may hold a
// number out of range or no whole number at all until the field loses the
// focus: then a value out of range is set to the nearer bound, and a text that
// is not a whole number reads as the minimum and shows it.
class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  // The whole number the text holds; the minimum when it holds none.
  int value() const;
  // Sets the value, limited to the range, and shows it.
  void setValue(int value);

  void setRange(int minimum, int maximum);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  void setIncrement(int increment) { increment_ = increment; }
  int increment() const { return increment_; }

  // What losing the focus does to the text: a value out of range set to the
  // nearer bound, a text that is no whole number set to the minimum.
  void ApplyBounds();

  // Reads `text` as the field does: an optional sign and decimal digits,
  // blanks around them dropped, within 32 bits; false when it is not that.
  static bool WholeNumber(const QString& text, int& value);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The text as a whole number (WholeNumber); false when it is not.
  bool TextValue(int& value) const;
  int Clamp(long long value) const;

  int minimum_ = 0;
  int maximum_ = 100;
  int increment_ = 1;
};

}  // namespace tch::ui
