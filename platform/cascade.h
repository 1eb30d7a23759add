// A cascade of windows that several processes share: each window of a group stands a step down and
// right of those on the screen before it, whichever process of the group shows them.
#pragma once
#include <QString>

class QWidget;

namespace platform {

// The lowest step of the group that no other window holds now; the window is marked with it, so
// that later windows, of this process or another, step past it until it is gone. On X11 every
// window on the screen is asked for its mark while the X server serves this program alone, so two
// programs placing a window at one moment never take one step. Elsewhere only the windows of this
// process count.
int TakeCascadeStep(QWidget* window, const QString& group);

}  // namespace platform
