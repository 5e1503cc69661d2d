/*
 * Gives the windows their shared ways to show a message, open help, run an event handler and
 * obtain a font. The two hooks and the help file name live in function-local statics, so one value
 * serves the whole process and is built at its first use. A hook that is set takes the place of
 * the message box or the help viewer. RunGuarded reports through ShowMessage and so reaches the
 * same hook.
 */
#include "ui/app_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <exception>

#include "ui/help_viewer.h"

namespace tch::ui {
namespace {

MessageHook& CurrentMessageHook() {
  static MessageHook hook;
  return hook;
}

HelpHook& CurrentHelpHook() {
  static HelpHook hook;
  return hook;
}

QString& CurrentHelpFile() {
  static QString fileName;
  return fileName;
}

void StandardMessageBox(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace

void ShowMessage(const QString& text) {
  if (const MessageHook& hook = CurrentMessageHook()) {
    hook(text);
  } else {
    StandardMessageBox(text);
  }
}

// Returns the hook that was in place, so a caller can put it back; an empty hook brings back the
// standard message box.
MessageHook SetMessageHook(MessageHook hook) {
  return std::exchange(CurrentMessageHook(), std::move(hook));
}

void SetHelpFile(const QString& fileName) { CurrentHelpFile() = fileName; }

QString HelpFile() { return CurrentHelpFile(); }

void HelpContext(int context) {
  if (const HelpHook& hook = CurrentHelpHook()) {
    hook(CurrentHelpFile(), context);
  } else {
    ShowHelpViewer(CurrentHelpFile(), context);
  }
}

HelpHook SetHelpHook(HelpHook hook) { return std::exchange(CurrentHelpHook(), std::move(hook)); }

void RunGuarded(const std::function<void()>& handler) {
  // The message is taken inside the handler and shown after it, so that the
  // message box's own event loop never runs inside a catch block.
  QString message;
  // Kept apart from the text, because an exception may carry an empty message and must still be
  // reported.
  bool failed = false;
  try {
    handler();
  } catch (const std::exception& error) {
    failed = true;
    message = QString::fromUtf8(error.what());
  } catch (...) {
    failed = true;
    message = QStringLiteral("Unknown error");
  }
  if (!failed) return;
  try {
    ShowMessage(message);
  } catch (...) {
    // A failing message box has nowhere further to report to.
  }
}

QFont SansSerifFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("sans-serif")});
  // A size in pixels keeps the text in step with controls laid out in pixels, whatever the font
  // resolution.
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont TimesFont(int pixelHeight, bool bold, bool italic) {
  QFont font;
  font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                    QStringLiteral("serif")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace tch::ui
