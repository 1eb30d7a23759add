/*
 * Chooses a program's Qt platform before the application object exists. A platform named by
 * argument or QT_QPA_PLATFORM that is not xcb is taken as it stands; otherwise the X server is
 * asked. When none answers, stderr gets a plain message with the program's file name and what
 * DISPLAY held.
 */
#include "platform/windowsystem.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>

#include "platform/xdisplay.h"

namespace platform {
namespace {

// The platform named on the command line: Qt takes "-platform NAME", also with two dashes.
QByteArray PlatformArgument(int argc, char** argv) {
  // Stops one short of argc, so a trailing "-platform" with no name after it is passed over.
  for (int i = 1; i + 1 < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "-platform" || arg == "--platform") return argv[i + 1];
  }
  return {};
}

void TellNoXServer(const char* argv0) {
  const QByteArray program = QFileInfo(QString::fromLocal8Bit(argv0)).fileName().toLocal8Bit();
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray where = display.isEmpty() ? QByteArray("no X server is named (DISPLAY is not set)")
                                             : "no X server answers at the display \"" + display + "\" (DISPLAY)";
  std::fprintf(stderr,
               "%s cannot show its windows: %s.\n"
               "The programs run on X11; on a Wayland desktop start them in a session that offers "
               "XWayland.\n",
               program.constData(), where.constData());
  std::fflush(stderr);
}

}  // namespace

WindowSystem ChooseWindowSystem(int argc, char** argv) {
  // A platform the user named is taken as named; only X11 is asked for its server.
  QByteArray named = PlatformArgument(argc, argv);
  if (named.isEmpty()) named = qgetenv("QT_QPA_PLATFORM");
  // Any name beginning with "xcb", such as one carrying options after a colon, still goes on to
  // ask the X server.
  if (!named.isEmpty() && !named.startsWith("xcb")) return WindowSystem::Named;
  // Set only when nothing was named, so a named xcb value keeps its options.
  if (named.isEmpty()) qputenv("QT_QPA_PLATFORM", "xcb");
  switch (AskXServer()) {
    case DisplayAnswer::Takes: return WindowSystem::X11;
    case DisplayAnswer::Refuses: return WindowSystem::XServerFull;
    case DisplayAnswer::None: break;
  }
  // With argc 0 the message names no program.
  TellNoXServer(argc > 0 ? argv[0] : "");
  return WindowSystem::NoXServer;
}

bool OnWindowSystem(int argc, char** argv) { return ChooseWindowSystem(argc, argv) != WindowSystem::NoXServer; }

bool WindowPlacesKnown() { return !QGuiApplication::platformName().startsWith("wayland"); }

}  // namespace platform
