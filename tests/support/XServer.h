// A private X server for the process tests that need real input: a click or a key reaches a
// program only through a real display, which the offscreen platform does not have.
#pragma once
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace harness {

class XServer {
 public:
  // Starts Xvfb on the first free display of SUITE_TEST_DISPLAYS ("first-last", 90-99 when unset),
  // with one screen of this size and these arguments besides (such as "-maxclients", "64").
  explicit XServer(QSize screen = {1280, 800}, const QStringList& arguments = {});
  ~XServer();

  bool ok() const { return !display_.isEmpty(); }
  QString display() const { return display_; }  // ":N"
  // What a program needs to show its windows here (Harness Program's extra environment).
  QStringList environment() const { return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"}; }

  // Runs xdotool on this display; its standard output, or nothing when it failed.
  std::optional<QString> xdotool(const QStringList& arguments, int ms = 10000) const;
  // The first visible window of the process, waiting for it to be mapped.
  std::optional<QString> windowOf(qint64 pid, int ms = 30000) const;

 private:
  bool Start(int number, QSize screen, const QStringList& arguments);

  std::unique_ptr<QProcess> server_;
  QString display_;
};

}  // namespace harness
