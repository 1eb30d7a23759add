// The program's own connection to the X server, for what Qt does not ask of it.
#pragma once

struct xcb_connection_t;

namespace platform {

// Qt's connection while the program runs on X11; null on any other platform.
xcb_connection_t* X11Connection();

}  // namespace platform
