// A private X server with a window manager, for process tests that look at real window frames.
#pragma once
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "tests/support/XServer.h"

namespace harness {

// The window managers our users run, each as it is started on a desktop of its own. KWin runs
// without decorations (no frame at all, as where its decoration plugin is missing) and, where the
// Breeze decoration is installed, with it.
// Weston is a Wayland desktop: its X server is XWayland, which it starts itself, and the programs
// find both WAYLAND_DISPLAY and DISPLAY set, and no platform named, as a login entry leaves them.
enum class WindowManager { Openbox, Mutter, KWin, KWinDecorated, Xfwm4, Weston };
// "openbox", "mutter", "kwin", "kwin_decorated", "xfwm4", "weston": a test parameter's name.
QString NameOf(WindowManager manager);
// Every one of them, for a table of tests.
inline constexpr WindowManager kEveryWindowManager[] = {WindowManager::Openbox, WindowManager::Mutter,
                                                        WindowManager::KWin, WindowManager::KWinDecorated,
                                                        WindowManager::Xfwm4};

class XSession {
 public:
  // An XServer with one screen of this size, then the window manager on it. Not usable() when a
  // tool is not installed or no display is free (why() says which); failure() tells what went
  // wrong with what is there.
  explicit XSession(QSize screen = {1280, 800}, WindowManager manager = WindowManager::Openbox);
  explicit XSession(WindowManager manager) : XSession({1280, 800}, manager) {}
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool usable() const { return why_.isEmpty(); }
  QString why() const { return why_; }
  QString failure() const { return failure_; }
  // What a program needs to run on this server: DISPLAY and the xcb platform; on Weston, DISPLAY
  // and WAYLAND_DISPLAY, and no platform named.
  QStringList environment() const;
  QString display() const { return display_; }  // ":N"
  WindowManager manager() const { return manager_kind_; }
  // Whether the window manager is still running (one that aborted leaves every window unmanaged).
  bool managerRunning() const;

  // The output of an X tool (xprop, xwininfo, xdotool) run on this server.
  QString tool(const QString& program, const QStringList& arguments) const;

  // A visible window of the process whose title is exactly `name`, "" when none appears in time. The
  // time is generous: a busy machine may take many seconds to start a program and show its window.
  QString waitForWindow(qint64 pid, const QString& name, int ms = 30000) const;
  // The same for a title that `fits` (one that changes while the window shows, say).
  QString waitForWindow(qint64 pid, const std::function<bool(const QString& title)>& fits, int ms = 30000) const;
  // The process's windows that are mapped now, pop-ups included, as xprop writes their ids.
  QStringList visibleWindows(qint64 pid) const;
  // Whether the window is mapped and viewable now.
  bool mapped(const QString& window) const;
  // A property of a window as xprop prints it, after the "=" or ":".
  QString property(const QString& window, const QString& name) const;
  // The outer frame's top-left corner: the client's place less the frame extents.
  QPoint framePlace(const QString& window) const;
  // The client area's size.
  QSize size(const QString& window) const;
  // The client area on the screen.
  QRect clientArea(const QString& window) const;
  // What the screen shows now, as a person sees it (outlines and stacking included); null when it
  // could not be read.
  QImage screen() const;
  // Managed windows from bottom to top.
  QStringList stacking() const;

 private:
  bool startWindowManager();
  // Weston on its headless back end, and XWayland on the display it took.
  bool startWeston(QSize screen);
  bool managesAProbe() const;
  // Runs the process on this server.
  void onDisplay(QProcess& process) const;

  QString display_;
  QString wayland_;  // WAYLAND_DISPLAY, a socket's full path
  WindowManager manager_kind_;
  QString why_, failure_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<QProcess> manager_;
  QTemporaryDir config_;  // the manager's own settings, none of the user's
};

}  // namespace harness
