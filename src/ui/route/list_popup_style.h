#pragma once

class QStyle;

namespace tch::ui {

// The application's style, but for a drop-down list's popup: a plain list
// of its visible items (setMaxVisibleItems) with a scroll bar, not the
// style's own popup of every item. One for every such list of the program,
// owned by the application; a list takes it with setStyle.
QStyle* PlainListPopupStyle();

}  // namespace tch::ui
