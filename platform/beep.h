// The system beep.
#pragma once

namespace platform {

void Beep();

}  // namespace platform
