// SIGTERM becomes a close request on the GUI thread, so a closed program runs its own closing.
#pragma once
#include <functional>

namespace platform {

// Installs the handler once; each SIGTERM (and SIGINT) calls onTerm on the event loop.
void OnTerminateRequest(std::function<void()> onTerm);

// Readable for good once a SIGTERM (or SIGINT) came: a wait that blocks the event loop (for a lock)
// watches it and gives up, so the close asked for is never held up. -1 before OnTerminateRequest.
int TerminateHeardFd();

}  // namespace platform
