// Esc acts on a window on its release, and only when the window itself saw the press.
#pragma once
#include <functional>

class QWidget;

namespace common {

// Binds Esc to `window`: the release of an Esc whose press reached the window runs `act` (closes the
// window when none is given). A pop-up (a menu, a drop-down list, a calendar's month list, a copy
// menu, a message box, a chooser) is a window of its own, and a control busy with an edit of its own
// (a calendar's year box) keeps the press that ends it; either way the press never reaches the
// window, so the release that lands there afterwards does nothing.
void BindEscClose(QWidget* window, std::function<void()> act = {});

}  // namespace common
