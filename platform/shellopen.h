// Handing a file or an address to the desktop (xdg-open); the result is ignored, as the system does.
#pragma once
#include <QString>

namespace platform {

void OpenWithDesktop(const QString& fileOrAddress);

}  // namespace platform
