/*
 * Provides a shared style that differs from the application's in one hint, so that drop-down lists
 * open as plain scrolling lists.
 */
#include "ui/route/list_popup_style.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tch::ui {
namespace {

class PlainListPopup : public QProxyStyle {
 public:
  // Creates a second style of the same name, because a proxy style takes ownership of its base.
  PlainListPopup() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

QStyle* PlainListPopupStyle() {
  static QPointer<QStyle> style;
  // QPointer turns null once the application has deleted the style.
  if (style.isNull()) {
    style = new PlainListPopup;
    style->setParent(QApplication::instance());
  }
  return style;
}

}  // namespace tch::ui
