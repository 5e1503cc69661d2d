#pragma once

// What the application object offers its windows: the modal message box, help
// requests for the help file named at start-up, the standard display of errors
// raised in event handlers, and the fonts of the forms. Message boxes and help
// requests go through replaceable hooks, so that tests can record them.

#include <QFont>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

namespace tch::ui {

// A modal message box with one text and an OK button.
using MessageHook = std::function<void(const QString& text)>;
// Shows context `context` of the help file `helpFile`.
using HelpHook = std::function<void(const QString& helpFile, int context)>;

void ShowMessage(const QString& text);

// A warning over `parent` (a file refused or not written): like the standard
// message box, plain text and cut, with an icon and the window's title.
void ShowWarning(QWidget* parent, const QString& title, const QString& text);

// What the standard message box shows of a text: the text itself when it is
// short; a long one (a damaged table field quoted whole) cut to a readable
// box, its full text behind "Подробнее" (the detailed text, in which lines
// longer than 100 characters are broken into lines of 100).
struct MessageBoxText {
  QString text;
  QString detailedText;  // empty: none
};
MessageBoxText MessageBoxTexts(const QString& text);

// The text an error is shown with: its message, and on a second line its
// detail (where it happened) when it has one.
QString ErrorMessageText(const std::exception& error);
// Replaces the message box; an empty hook restores the standard one. Returns
// the hook in place before.
MessageHook SetMessageHook(MessageHook hook);

// The application's help file, a bare file name ("Помощь.hlp" at start-up).
void SetHelpFile(const QString& fileName);
QString HelpFile();
// Asks for context `context` of the help file.
void HelpContext(int context);
HelpHook SetHelpHook(HelpHook hook);

// The application's one guard around event handlers: runs `handler`; an error
// it raises is shown in one message box with the error's message and the
// application carries on (its detail on a second line). Nothing thrown ever
// leaves this function.
void RunGuarded(const std::function<void()>& handler);

// A slot that runs `handler` under RunGuarded, whatever the signal passes.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&...) { RunGuarded(handler); };
}

// Fonts of the forms, by the families their layout was drawn for, falling back
// to the metric-compatible free families.
QFont SansSerifFont(int pixelHeight, bool bold = false);   // "MS Sans Serif"
QFont TimesFont(int pixelHeight, bool bold, bool italic);  // "Times New Roman"
// `font` for texts of the program's own (labels, list items, digits; never
// a user's file name), every letter of which is in the Liberation fonts:
// drawn in one of those, it looks for no fallback fonts (fontconfig sorts
// every installed font for each family looked up, the longest step of a
// font's first use); any other font keeps its fallbacks.
QFont OwnTextsFont(QFont font);
// The fixed-pitch font of a report shown as text, at the size of the
// desktop's own: Liberation Mono, which comes with the program's fonts, so
// that the columns line up whatever the desktop calls "monospace".
QFont FixedPitchFont();

}  // namespace tch::ui
