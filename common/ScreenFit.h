// A fixed-size form on a screen smaller than itself: the window fits the screen and its content
// scrolls, so every command can still be reached.
#pragma once
#include <QSize>

class QWidget;

namespace common {

// Call after each time the form sets its own size. Where the form, frame included, fits the
// primary screen's available area, nothing changes. Where it does not, the form's controls move,
// at their places, onto a page of the form's size inside a scroll area; the window takes the room
// the screen has, and whatever takes the focus (by Tab, a click or a key of its own, each tab of a
// tab strip too) is scrolled into sight. Once made, the page stays for the form's life, and a size
// the form sets later is the page's. The frame counted is the one the window manager gives: where
// it is told only once the form shows, the form is fitted again then.
void FitToScreen(QWidget* form);

// The same, for a client area of at most `room` pixels.
void FitToRoom(QWidget* form, QSize room);

}  // namespace common
