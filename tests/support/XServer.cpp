/*
 * Runs a private Xvfb server and finds windows on it. The constructor tries each display number in
 * the configured range that has no lock file in /tmp, and Start confirms a server only when it
 * reports its own number through -displayfd. The destructor stops the server that won. xdotool
 * runs commands against that display, and windowOf polls it until a process shows a visible
 * window.
 */
#include "tests/support/XServer.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "tests/support/Harness.h"

namespace harness {
namespace {

// "90-99" gives {90, 99}; a single number such as "95" gives {95, 95}, because the missing second
// value reads as 0.
std::pair<int, int> DisplayRange() {
  const QStringList range = qEnvironmentVariable("SUITE_TEST_DISPLAYS", "90-99").split('-');
  const int first = range.value(0).toInt();
  return {first, std::max(first, range.value(1).toInt())};
}

}  // namespace

XServer::XServer(QSize screen, const QStringList& arguments) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return;
  const auto [first, last] = DisplayRange();
  // ok() becomes true once display_ is set, so the loop ends at the first server that starts.
  for (int n = first; n <= last && !ok(); ++n)
    if (!QFile::exists(QString("/tmp/.X%1-lock").arg(n)) && Start(n, screen, arguments)) display_ = ":" + QString::number(n);
}

XServer::~XServer() {
  if (!server_) return;
  server_->terminate();
  // SIGTERM first, then SIGKILL when the server has not ended within 5 s.
  if (!server_->waitForFinished(5000)) server_->kill();
  server_->waitForFinished(3000);
}

// Another test may start a server on the same number at the same moment: only the winner writes
// the number to its standard output, once it takes clients (-displayfd).
bool XServer::Start(int number, QSize screen, const QStringList& arguments) {
  auto server = std::make_unique<QProcess>();
  server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server->start("Xvfb", QStringList{":" + QString::number(number), "-displayfd", "1", "-noreset", "-nolisten", "tcp",
                                    "-screen", "0", QString("%1x%2x24").arg(screen.width()).arg(screen.height())} +
                            arguments);
  if (!server->waitForStarted(5000)) return false;
  QByteArray said;
  const bool ready = WaitUntil(
      [&] {
        // Output may arrive in pieces, so it is collected until a newline or until the server
        // exits.
        said += server->readAllStandardOutput();
        return said.endsWith('\n') || server->state() == QProcess::NotRunning;
      },
      10000);
  // A server that lost the number to another one writes nothing or something else; it is killed
  // and the next number is tried.
  if (!ready || said.trimmed() != QByteArray::number(number)) {
    server->kill();
    server->waitForFinished(3000);
    return false;
  }
  server_ = std::move(server);
  return true;
}

std::optional<QString> XServer::xdotool(const QStringList& arguments, int ms) const {
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  run.setProcessEnvironment(env);
  run.start("xdotool", arguments);
  // A timeout, a crash or a nonzero exit code all give nullopt.
  if (!run.waitForFinished(ms) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

std::optional<QString> XServer::windowOf(qint64 pid, int ms) const {
  std::optional<QString> window;
  WaitUntil(
      [&] {
        const auto found = xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)});
        // xdotool prints one decimal window id per line; the first line is taken.
        if (found && !found->isEmpty()) window = found->split('\n').first();
        return window.has_value();
      },
      ms);
  return window;
}

}  // namespace harness
