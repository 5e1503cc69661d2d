#include "ui/app/app_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QStringList>
#include <QTextEdit>
#include <algorithm>
#include <exception>

#include "text/error.h"
#include "text/messages.h"
#include "ui/app/help_viewer.h"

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

// A message box stays readable up to about this many characters and lines.
constexpr qsizetype kShownCharacters = 600;
constexpr qsizetype kShownLines = 12;
// Characters of one line shown in a cut box.
constexpr qsizetype kShownLineCharacters = 80;
// Characters of one line of the detailed text.
constexpr qsizetype kDetailLineCharacters = 100;

void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
  const MessageBoxText texts = MessageBoxTexts(text);
  QMessageBox box(icon, title, texts.text, QMessageBox::Ok, parent);
  // Plain text: a message quotes file contents, which are no markup.
  box.setTextFormat(Qt::PlainText);
  if (!texts.detailedText.isEmpty()) {
    box.setDetailedText(texts.detailedText);
    // The details button is labelled in Russian whatever translations are
    // installed; Qt relabels it on each click, so it is relabelled after.
    for (QAbstractButton* button : box.buttons()) {
      if (box.buttonRole(button) != QMessageBox::ActionRole) continue;
      button->setText(QStringLiteral("Подробнее"));
      QObject::connect(button, &QAbstractButton::clicked, button, [button, &box] {
        const bool shown = box.findChild<QTextEdit*>() && box.findChild<QTextEdit*>()->isVisible();
        button->setText(shown ? QStringLiteral("Скрыть подробности") : QStringLiteral("Подробнее"));
      });
    }
  }
  box.exec();
}

void StandardMessageBox(const QString& text) {
  ShowBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
          QApplication::activeWindow());
}

}  // namespace

void ShowWarning(QWidget* parent, const QString& title, const QString& text) {
  ShowBox(QMessageBox::Warning, title, text, parent);
}

MessageBoxText MessageBoxTexts(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  if (text.size() <= kShownCharacters && lines.size() <= kShownLines) return {text, {}};
  QStringList shown;
  qsizetype characters = 0;
  for (const QString& line : lines) {
    if (shown.size() == kShownLines || characters >= kShownCharacters) break;
    const qsizetype room = std::min(kShownLineCharacters, kShownCharacters - characters);
    shown.append(line.size() > room ? line.left(room) + QStringLiteral("…") : line);
    characters += shown.back().size();
  }
  if (shown.size() < lines.size() && !shown.back().endsWith(QStringLiteral("…")))
    shown.append(QStringLiteral("…"));
  // Qt lays out a line without break opportunities slowly (a 200 KB field
  // takes many seconds), so the detailed text breaks long lines into pieces.
  QStringList detailed;
  for (const QString& line : lines) {
    for (qsizetype at = 0; at < line.size() || at == 0; at += kDetailLineCharacters)
      detailed.append(line.mid(at, kDetailLineCharacters));
  }
  return {shown.join(QLatin1Char('\n')), detailed.join(QLatin1Char('\n'))};
}

QString ErrorMessageText(const std::exception& error) {
  QString text = QString::fromUtf8(error.what());
  const std::string detail = ErrorDetail(error);
  if (!detail.empty()) text += QLatin1Char('\n') + QString::fromStdString(detail);
  return text;
}

void ShowMessage(const QString& text) {
  if (const MessageHook& hook = CurrentMessageHook()) {
    hook(text);
  } else {
    StandardMessageBox(text);
  }
}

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
  bool failed = false;
  try {
    handler();
  } catch (const std::exception& error) {
    failed = true;
    message = ErrorMessageText(error);
  } catch (...) {
    failed = true;
    message = QString::fromUtf8(messages::UnknownError());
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
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont OwnTextsFont(QFont font) {
  QFont single = font;
  single.setStyleStrategy(QFont::NoFontMerging);
  return QFontInfo(single).family().startsWith(QLatin1String("Liberation")) ? single : font;
}

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({QStringLiteral("Liberation Mono"), font.family(), QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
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
