// A main window that holds only its caption, for a program whose forms are still to come.
#pragma once
#include <QString>
#include <functional>

namespace common {

// Shows the window; onClose runs on every close (the close box and SIGTERM alike) before it ends.
int RunPlaceholderWindow(const QString& caption, std::function<void()> onClose = {});

}  // namespace common
