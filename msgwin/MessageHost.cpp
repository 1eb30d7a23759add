#include "msgwin/MessageHost.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/xdisplay.h"

namespace msgwin {
namespace {

// The start that hands over finds the point held but not answering while its holder is ending: it
// asks again after this pause, until the hand-over's time is up.
constexpr auto kHandOverPause = std::chrono::milliseconds(20);

struct Armed {
  const char* argv0 = nullptr;
  QByteArray program;  // the executable, by the name it was started by: "/proc/self/exe" would rename the process
  const platform::HandOverPoint* point = nullptr;
  const std::vector<QByteArray>* lines = nullptr;
  bool refused = false;  // Qt said it could not connect to the X server
  QtMessageHandler previous = nullptr;
};
Armed armed;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Starts the program anew on the same point with the messages held: each as its length, then its bytes.
void Resume() {
  const int memory = ::memfd_create("messages", 0);  // open across the start anew
  if (memory < 0) return;
  for (const QByteArray& line : *armed.lines) {
    const quint64 size = static_cast<quint64>(line.size());
    if (!WriteAll(memory, reinterpret_cast<const char*>(&size), sizeof size) ||
        !WriteAll(memory, line.constData(), static_cast<size_t>(line.size())))
      return;
  }
  ::lseek(memory, 0, SEEK_SET);
  const int point = armed.point ? armed.point->fd() : -1;
  if (point >= 0) ::fcntl(point, F_SETFD, 0);
  QByteArray pointArg = QByteArray::number(point), memoryArg = QByteArray::number(memory);
  char resume[] = "--resume";
  char* args[] = {const_cast<char*>(armed.argv0), resume, pointArg.data(), memoryArg.data(), nullptr};
  ::execv(armed.program.constData(), args);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category && qstrcmp(context.category, "qt.qpa.xcb") == 0 && message.contains("connect"))
    armed.refused = true;
  if (type == QtFatalMsg && armed.lines && (armed.refused || platform::AskDisplay() == platform::DisplayAnswer::Refuses))
    Resume();  // returns only when the start anew failed
  if (armed.previous) armed.previous(type, context, message);
  else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

Start HandOverOrTake(const QString& program, const QByteArray& line) {
  const QDeadlineTimer deadline(platform::kHandOverMSecs);
  for (;;) {
    if (auto point = platform::HandOverPoint::Take(program)) return {false, std::move(point)};
    switch (platform::HandOver(program, line, deadline)) {
      case platform::HandOverResult::Taken:
        return {true, nullptr};
      case platform::HandOverResult::Foreign:
      case platform::HandOverResult::Unconfirmed:
        return {};
      case platform::HandOverResult::NoTaker:
        if (deadline.hasExpired()) return {};
        std::this_thread::sleep_for(kHandOverPause);
        break;
    }
  }
}

void WaitForTheDisplay(platform::HandOverPoint* point, std::vector<QByteArray>& lines) {
  while (platform::AskDisplay() == platform::DisplayAnswer::Refuses) {
    if (!point) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    if (!point->Wait(1000)) continue;
    while (auto received = point->Receive())
      if (received->Confirm()) lines.push_back(received->bytes());
  }
}

ResumeIfRefused::ResumeIfRefused(const char* argv0, const platform::HandOverPoint* point,
                                 const std::vector<QByteArray>& lines) {
  armed = {argv0, QFile::encodeName(QFile::symLinkTarget("/proc/self/exe")), point, &lines, false, nullptr};
  armed.previous = qInstallMessageHandler(OnQtMessage);
}

ResumeIfRefused::~ResumeIfRefused() {
  qInstallMessageHandler(armed.previous);
  armed = {};
}

std::optional<Resumed> ResumedFrom(int argc, char** argv) {
  if (argc != 4 || qstrcmp(argv[1], "--resume") != 0) return std::nullopt;
  Resumed resumed;
  resumed.point = platform::HandOverPoint::Adopt(std::atoi(argv[2]));
  const int memory = std::atoi(argv[3]);
  for (quint64 size = 0; ::read(memory, &size, sizeof size) == sizeof size && size <= quint64(platform::kLongestHandOver);) {
    QByteArray line(static_cast<qsizetype>(size), Qt::Uninitialized);
    qsizetype got = 0;
    for (ssize_t n; got < line.size() && (n = ::read(memory, line.data() + got, size_t(line.size() - got))) > 0;) got += n;
    if (got < line.size()) break;
    resumed.lines.push_back(std::move(line));
  }
  ::close(memory);
  return resumed;
}

MessageHost::MessageHost(WindowKind kind, std::unique_ptr<platform::HandOverPoint> point)
    : kind_(kind), point_(std::move(point)) {
  if (!point_) return;
  notifier_ = new QSocketNotifier(point_->fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &MessageHost::TakeHandOvers);
}

MessageHost::~MessageHost() = default;

void MessageHost::TakeHandOvers() {
  while (point_) {
    auto received = point_->Receive();
    if (!received) return;
    if (received->Confirm()) Show(received->bytes());
  }
}

void MessageHost::Show(const QByteArray& line) {
  const auto content = ReadMessageLine(line);
  if (!content) return;
  auto* window = new MessageWindow(*content, kind_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &MessageWindow::closed, this, [this, window] {
    windows_.removeOne(window);
    EndIfEmpty();
  });
  windows_.append(window);
  window->show();
  window->raise();
}

void MessageHost::EndIfEmpty() {
  if (windows_.isEmpty()) End();
}

void MessageHost::End() {
  // Free the point first: a start that comes now takes it and shows its message itself.
  delete notifier_;
  notifier_ = nullptr;
  point_.reset();
  emit finished();
}

}  // namespace msgwin
