// A form's window frame as the form's properties give it: border, title-bar buttons, taskbar
// button and the top-most band, mapped once onto window flags and window-manager hints.
#pragma once
#include <Qt>

#include <functional>

class QPoint;
class QRect;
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
  // A window kept out of the taskbar that stands on its own, owned by no window of its program (a
  // message): not a tool window, which KWin hides while its program is not the active one.
  bool standsAlone = false;
};

// The flags of such a window. The buttons only exist with the control box; a window kept out of
// the taskbar is a tool window, unless it stands alone.
Qt::WindowFlags FrameFlags(const FormFrame& frame);

// Sets the flags on the form, and on X11 keeps a window out of the taskbar each time it is shown.
void SetFrame(QWidget* form, const FormFrame& frame);

// A form without a close box or a minimise button, that a window manager frames with them all the
// same: their close is refused while the form shows, and a minimise of the form alone is undone, for
// a form out of the taskbar would have no way back. Minimised with its owner, it comes back with it.
// The program itself still closes and hides the form.
void RefuseCloseAndMinimise(QWidget* form);

// The one way every form is placed and read back: by its outer frame, title bar included, in twips,
// whether the form is shown, hidden, or not yet framed by the window manager. FormPlace gives at
// once the place PlaceForm just set, and after a move by the user where the user left the frame.
void PlaceForm(QWidget* form, const QPoint& twips);
QPoint FormPlace(const QWidget* form);

// Runs `decide`, a choice made by the form's frame (its size, its place kept on the screen), and
// while that frame is only the window manager's estimate (before the form shows, while it is hidden
// or just shown again) runs it once more when the window manager tells the frame it gave, before the
// form's place is checked. A later decision of the same `purpose` takes the place of an earlier, and
// a PlaceForm outside any decision the place of the one of purpose "place".
void DecideByFrame(QWidget* form, const char* purpose, const std::function<void()>& decide);

// The form's height, title bar and frame included, in twips; the client area takes what the frame
// leaves of it. The width stays.
// The client area keeps at least `minimumClient` pixels: a window manager's title bar may be taller
// than the one a layout was drawn for (Mutter's is 37 pixels), and the layout's lowest controls must
// still show whole. Decided by the frame the window manager gives (DecideByFrame).
void SetFrameHeight(QWidget* form, int twips, int minimumClient = 0);
// The form's outer size, frame and title bar included, in twips, shown or not (where no window
// system draws frames, the client area's until the window is made).
QSize FormSize(const QWidget* form);

// The form's client area on the screen, in pixels, as the X server has it. Qt's own idea of where a
// shown window stands can stay at what it heard while the window manager was still placing it.
QRect ClientAreaOnScreen(const QWidget* form);

}  // namespace platform
