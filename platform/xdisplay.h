// Whether the X server takes one more client: past its limit (256 by default) it refuses every new
// connection until one of its clients ends, and Qt ends a program that it could not connect.
#pragma once

namespace platform {

enum class DisplayAnswer {
  Takes,    // a connection could be made (or the program does not run on X)
  Refuses,  // the X server named by DISPLAY is there and refused the connection
  None,     // no X server to wait for: DISPLAY names none, or none is there (a stale value)
};

// Connects to the X server of DISPLAY and lets go at once, when the program will run on X.
DisplayAnswer AskDisplay();
// The same, whatever platform the program runs on.
DisplayAnswer AskXServer();

}  // namespace platform
