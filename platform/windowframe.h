// A form's window frame as the form's properties give it: border, title-bar buttons, taskbar
// button and the top-most band, mapped once onto window flags and window-manager hints.
#pragma once
#include <Qt>

class QPoint;
class QSize;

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

// The one way every form is placed and read back: by its outer frame, title bar included, in twips,
// whether the form is shown, hidden, or not yet framed by the window manager. FormPlace gives at
// once the place PlaceForm just set, and after a move by the user where the user left the frame.
void PlaceForm(QWidget* form, const QPoint& twips);
QPoint FormPlace(const QWidget* form);

// Fixes a form's size in pixels. A hidden form that already has its window hands the size on to it
// at once: Qt keeps it back until the show, and the window system's next notice of the window (a
// move, say) would meanwhile bring the old size back into the form.
void SetFormSize(QWidget* form, const QSize& pixels);

}  // namespace platform
