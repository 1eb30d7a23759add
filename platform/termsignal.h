// SIGTERM becomes a close request on the GUI thread, so a closed program runs its own closing.
#pragma once
#include <functional>

namespace platform {

// Installs the handler once; each SIGTERM (and SIGINT) calls onTerm on the event loop.
void OnTerminateRequest(std::function<void()> onTerm);

}  // namespace platform
