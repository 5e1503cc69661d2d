#pragma once

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "ui/app_services.h"

namespace tch::ui::test {

// Records the message boxes instead of showing them, for its lifetime.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  QStringList messages;

 private:
  MessageHook previous_;
};

// Records the help requests (file, context) instead of opening the viewer.
class HelpRecorder {
 public:
  HelpRecorder();
  ~HelpRecorder();
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;

  std::vector<std::pair<QString, int>> requests;

 private:
  HelpHook previous_;
};

// A child widget by object name; null when there is none of that type.
template <class T>
T* Child(const QWidget* parent, const char* name) {
  return parent->findChild<T*>(QLatin1String(name));
}

// The application's top-level window of type T; null when there is none (the
// windows of a run exist only while RunApplication runs).
template <class T>
T* TopLevel() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(window)) return found;
  }
  return nullptr;
}

// Chooses item `index` of a drop-down list the way the user does: opens the
// list, moves to the item and presses Enter.
void ChooseItem(QComboBox* list, int index);

// Replaces the whole text of a focused field by typing: select all, then the
// keys of `text`.
void TypeInto(QWidget* field, const QString& text);

// Clicks the centre of a widget with the left mouse button.
void Click(QWidget* widget);

// Runs `step` as soon as `ready` holds, from within whatever event loop runs.
void When(std::function<bool()> ready, std::function<void()> step);

// Ends a run that hangs: after `milliseconds` sets `fired`, rejects the route
// entry dialog if it is on screen and closes every window.
void Watchdog(bool& fired, int milliseconds);

}  // namespace tch::ui::test

namespace tch::ui::test {

// Drops the offscreen platform's notes on what it cannot do (raise, grab the
// keyboard), which say nothing about the program.
void QuietPlatformNotes();

}  // namespace tch::ui::test
