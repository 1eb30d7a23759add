// A form's window frame as the form's properties give it: border, title-bar buttons, taskbar
// button and the top-most band, mapped once onto window flags and window-manager hints.
#pragma once
#include <Qt>

class QPoint;

class QWidget;

namespace platform {

struct FormFrame {
  enum class Border { None, FixedSingle };
  Border border = Border::FixedSingle;
  bool controlBox = true;  // the close box and the window menu
  bool minButton = false;
  bool maxButton = false;
  bool showInTaskbar = true;
  bool topMost = false;
  // A window owned by another that asks the user something (the settings and exchange dialogs).
  bool dialog = false;
};

// The flags of such a window. The buttons only exist with the control box; a window kept out of
// the taskbar is a tool window.
Qt::WindowFlags FrameFlags(const FormFrame& frame);

// Sets the flags on the form, and on X11 keeps a window out of the taskbar each time it is shown.
void SetFrame(QWidget* form, const FormFrame& frame);

// Moves a window so that its outer frame, title bar included, stands at the place (pixels).
void PlaceFrame(QWidget* form, const QPoint& place);

}  // namespace platform
