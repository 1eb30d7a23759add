/*
 * Sounds the system beep through Qt's application-wide beep.
 */
#include "platform/beep.h"

#include <QApplication>

namespace platform {

void Beep() { QApplication::beep(); }

}  // namespace platform
