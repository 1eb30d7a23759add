// The window manager telling the frame it gave a shown window.
#pragma once
#include <functional>

class QWidget;

namespace platform {

// Calls `told` each time the window manager tells the frame of the shown form: when the form's
// window maps and whenever its frame changes. Before that a window manager may only have
// estimated the frame, or said nothing of it (KWin), so whatever was measured by the frame is
// measured again then. Called once the program has taken in the notice, never from within it.
// Where no window manager frames windows, never called.
void WhenFrameTold(QWidget* form, std::function<void()> told);

}  // namespace platform
