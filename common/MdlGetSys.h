// Keeping a window above the others, and letting the window manager drag a borderless one.
#pragma once

class QWidget;

namespace common {

// The form joins (or leaves) the top-most band where it stands: no move, no resize, no focus taken.
void SetTopmost(QWidget* form);
void SetNotTopmost(QWidget* form);

// Hands the form to the window manager, which moves it with the mouse until the button is released.
void DragForm(QWidget* form);

}  // namespace common
