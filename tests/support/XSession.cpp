#include "tests/support/XSession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Harness.h"

namespace harness {
namespace {

bool Installed(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

int Number(const QString& text, const QString& label) {
  const QRegularExpression re(QRegularExpression::escape(label) + R"(:\s*(-?\d+))");
  return re.match(text).captured(1).toInt();
}

void Stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(3000)) {
    p.kill();
    p.waitForFinished(3000);
  }
}

// Ends the process and every process it started: dbus-run-session leaves its bus daemon running
// when it is ended, and each left behind holds one of the user's few inotify instances, which the
// programs under test then cannot have.
void StopGroup(QProcess& p) {
  const pid_t group = static_cast<pid_t>(p.processId());
  if (group > 0) ::kill(-group, SIGTERM);
  Stop(p);
  if (group > 0) ::kill(-group, SIGKILL);
}

// The command line that starts the manager. Each runs in a D-Bus session of its own, as on a
// desktop: Mutter and KWin look for one at their start.
QStringList CommandOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::Mutter: return {"dbus-run-session", "--", "mutter", "--x11", "--replace"};
    case WindowManager::KWin:
    case WindowManager::KWinDecorated: return {"dbus-run-session", "--", "kwin_x11", "--replace"};
    case WindowManager::Xfwm4: return {"dbus-run-session", "--", "xfwm4", "--replace", "--compositor=off"};
    case WindowManager::Weston: return {"weston"};
    case WindowManager::Openbox: break;
  }
  return {"openbox"};
}

// KWin's decoration, where the package that brings it is installed.
bool BreezeInstalled() {
  for (const QString& dir : {"/usr/lib/x86_64-linux-gnu/qt5/plugins", "/usr/lib/qt5/plugins"})
    if (QFile::exists(dir + "/org.kde.kdecoration2/breezedecoration.so")) return true;
  return false;
}

}  // namespace

QString NameOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::Mutter: return "mutter";
    case WindowManager::KWin: return "kwin";
    case WindowManager::KWinDecorated: return "kwin_decorated";
    case WindowManager::Xfwm4: return "xfwm4";
    case WindowManager::Weston: return "weston";
    case WindowManager::Openbox: break;
  }
  return "openbox";
}

XSession::XSession(QSize screen, WindowManager manager) : manager_kind_(manager) {
  const QStringList command = CommandOf(manager);
  QStringList tools{"Xvfb", "xprop", "xwininfo", "xdotool", "xmessage", command.first()};
  if (command.size() > 2) tools << command[2];
  if (manager == WindowManager::Weston) tools << "Xwayland";
  for (const QString& program : tools)
    if (!Installed(program)) {
      why_ = program + " is not installed";
      return;
    }
  if (manager == WindowManager::KWinDecorated && !BreezeInstalled()) {
    why_ = "KWin's Breeze decoration is not installed";
    return;
  }
  if (manager == WindowManager::Weston) {
    if (!startWeston(screen)) failure_ = "weston did not start XWayland";
    return;
  }
  server_ = std::make_unique<XServer>(screen);
  if (!server_->ok()) {
    why_ = "no free X display";
    return;
  }
  display_ = server_->display();
  if (!startWindowManager()) failure_ = NameOf(manager) + " did not start on " + display_;
}

XSession::~XSession() {
  if (manager_) StopGroup(*manager_);
}

bool XSession::startWindowManager() {
  manager_ = std::make_unique<QProcess>();
  onDisplay(*manager_);
  manager_->setStandardOutputFile(QProcess::nullDevice());
  manager_->setStandardErrorFile(QProcess::nullDevice());
  QProcessEnvironment env = manager_->processEnvironment();
  env.insert("KWIN_COMPOSE", "N");  // no compositing, as on the machines without a GPU
  // KWin reads its settings from a folder of its own, which tells it whether to decorate windows.
  if (manager_kind_ == WindowManager::KWin || manager_kind_ == WindowManager::KWinDecorated) {
    env.insert("XDG_CONFIG_HOME", config_.path());
    QFile kwinrc(config_.filePath("kwinrc"));
    if (kwinrc.open(QIODevice::WriteOnly))
      kwinrc.write(manager_kind_ == WindowManager::KWin ? "[org.kde.kdecoration2]\nNoPlugin=true\n"
                                                        : "[org.kde.kdecoration2]\nlibrary=org.kde.breeze\n");
  }
  manager_->setProcessEnvironment(env);
  const QStringList command = CommandOf(manager_kind_);
  manager_->setChildProcessModifier([] { ::setsid(); });  // a group of its own, ended whole
  manager_->start(command.first(), command.mid(1));
  if (!WaitUntil([&] { return tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 20000))
    return false;
  // A manager names itself early in its start; a window mapped before the start is over may never
  // be managed (never shown). It is ready once it manages a probe window.
  return WaitUntil([&] { return managesAProbe(); }, 30000);
}

// XWayland takes the first free display, and says which in Weston's log; it starts once a client
// comes, here the probe.
bool XSession::startWeston(QSize screen) {
  QDir().mkpath("/tmp/.X11-unix");  // XWayland makes its socket there, but not the folder, as Xvfb does
  ::chmod("/tmp/.X11-unix", 01777);
  QDir(config_.path()).mkdir("run");
  ::chmod(QFile::encodeName(config_.filePath("run")).constData(), 0700);
  wayland_ = config_.filePath("run/wayland-test");
  const QString log = config_.filePath("weston.log");
  manager_ = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", config_.filePath("run"));
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  manager_->setProcessEnvironment(env);
  manager_->setStandardOutputFile(QProcess::nullDevice());
  manager_->setStandardErrorFile(QProcess::nullDevice());
  manager_->setChildProcessModifier([] { ::setsid(); });
  manager_->start("weston", {"--backend=headless-backend.so", "--xwayland", "--idle-time=0", "--socket=wayland-test",
                             "--width=" + QString::number(screen.width()),
                             "--height=" + QString::number(screen.height()), "--log=" + log});
  const QRegularExpression listening(R"(xserver listening on display (:\d+))");
  WaitUntil(
      [&] {
        QFile file(log);
        const QString said = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        display_ = listening.match(said).captured(1);
        return !display_.isEmpty() || manager_->state() == QProcess::NotRunning;
      },
      20000);
  if (display_.isEmpty()) return false;
  if (!WaitUntil([&] { return tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 30000))
    return false;
  return WaitUntil([&] { return managesAProbe(); }, 30000);
}

bool XSession::managerRunning() const {
  return manager_ && manager_->state() == QProcess::Running &&
         tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

void XSession::onDisplay(QProcess& process) const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  process.setProcessEnvironment(env);
}

bool XSession::managesAProbe() const {
  QProcess probe;
  onDisplay(probe);
  probe.start("xmessage", {"-title", "probe", "probe"});
  if (!probe.waitForStarted(5000)) return false;
  // Weston keeps no list of its clients: a window it manages has its state.
  const auto managed = [&] {
    if (manager_kind_ != WindowManager::Weston)
      return !property("root", "_NET_CLIENT_LIST").section('#', -1).trimmed().isEmpty();
    for (const QString& id : tool("xdotool", {"search", "--name", "^probe$"}).split('\n', Qt::SkipEmptyParts))
      if (property("0x" + QString::number(id.toULong(), 16), "WM_STATE").contains("Normal")) return true;
    return false;
  };
  const bool ok = WaitUntil(managed, 3000);
  Stop(probe);
  return WaitUntil([&] { return !managed(); }, 3000) && ok;
}

QStringList XSession::environment() const {
  if (manager_kind_ == WindowManager::Weston) return {"DISPLAY=" + display_, "WAYLAND_DISPLAY=" + wayland_, "QT_QPA_PLATFORM"};
  return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
}

QString XSession::tool(const QString& program, const QStringList& arguments) const {
  QProcess p;
  onDisplay(p);
  p.start(program, arguments);
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString XSession::waitForWindow(qint64 pid, const QString& name, int ms) const {
  return waitForWindow(pid, [&name](const QString& title) { return title == name; }, ms);
}

QString XSession::waitForWindow(qint64 pid, const std::function<bool(const QString& title)>& fits, int ms) const {
  QString id;
  WaitUntil(
      [&] {
        for (const QString& window : visibleWindows(pid)) {
          QString title = property(window, "WM_NAME");
          if (title.startsWith('"')) title = title.mid(1).chopped(1);
          if (fits(title)) id = window;
        }
        return !id.isEmpty();
      },
      ms);
  return id;
}

QStringList XSession::visibleWindows(qint64 pid) const {
  QStringList windows;
  for (const QString& decimal :
       tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}).split('\n', Qt::SkipEmptyParts))
    windows << "0x" + QString::number(decimal.toULong(), 16);
  return windows;
}

bool XSession::mapped(const QString& window) const {
  return tool("xwininfo", {"-id", window}).contains("Map State: IsViewable");
}

QString XSession::property(const QString& window, const QString& name) const {
  const QStringList which = window == "root" ? QStringList{"-root"} : QStringList{"-id", window};
  const QString line = tool("xprop", which + QStringList{name}).trimmed();
  const int at = line.indexOf(QRegularExpression("[=:]"));
  return at < 0 || line.contains("not found") ? QString() : line.mid(at + 1).trimmed();
}

QPoint XSession::framePlace(const QString& window) const {
  const QString info = tool("xwininfo", {"-id", window});
  const QStringList extents = property(window, "_NET_FRAME_EXTENTS").split(',');  // left, right, top, bottom
  return {Number(info, "Absolute upper-left X") - extents.value(0).trimmed().toInt(),
          Number(info, "Absolute upper-left Y") - extents.value(2).trimmed().toInt()};
}

QSize XSession::size(const QString& window) const {
  const QString info = tool("xwininfo", {"-id", window});
  return {Number(info, "Width"), Number(info, "Height")};
}

QRect XSession::clientArea(const QString& window) const {
  const QString info = tool("xwininfo", {"-id", window});
  return {Number(info, "Absolute upper-left X"), Number(info, "Absolute upper-left Y"), Number(info, "Width"),
          Number(info, "Height")};
}

QImage XSession::screen() const {
  QProcess p;
  onDisplay(p);
  p.start("import", {"-window", "root", "png:-"});
  p.waitForFinished(30000);  // a busy machine
  return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

QStringList XSession::stacking() const {
  QString ids = property("root", "_NET_CLIENT_LIST_STACKING");
  // xfwm4 gives the stacking order only once it manages two windows.
  if (ids.isEmpty() && !property("root", "_NET_CLIENT_LIST").contains(',')) ids = property("root", "_NET_CLIENT_LIST");
  QStringList out;
  for (const QString& s : ids.split(',', Qt::SkipEmptyParts)) out << s.section('#', -1).trimmed();
  return out;
}

}  // namespace harness
