// The window system every program of the suite shows its windows on: X11, also on a Wayland
// desktop (through XWayland), for the programs place their windows, shape them and keep them on
// top, which Wayland leaves to the desktop alone.
#pragma once

namespace platform {

enum class WindowSystem {
  X11,          // an X server answers: the program runs on it
  XServerFull,  // the X server is there but refuses one more client for now
  Named,        // the user named another platform (QT_QPA_PLATFORM, or a -platform argument)
  NoXServer,    // none answers where DISPLAY points, or DISPLAY names none
};

// The status a program ends with when it found no X server, so that the program that started it
// can tell.
inline constexpr int kNoXServerStatus = 69;

// Called before the application object: takes the X11 platform whenever an X server answers, unless
// the user named another platform. Where none answers, it says so on stderr in plain words.
WindowSystem ChooseWindowSystem(int argc, char** argv);

// The start of every program but the message windows: false when the program must end at once
// with kNoXServerStatus (it has said why).
bool OnWindowSystem(int argc, char** argv);

// Whether the platform the program runs on tells where a window stands. Wayland tells a client no
// place (Qt answers 0,0 for every window), which a place saved from it would take for one.
bool WindowPlacesKnown();

}  // namespace platform
