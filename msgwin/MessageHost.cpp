#include "msgwin/MessageHost.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/cascade.h"
#include "platform/clock.h"
#include "platform/singleinstance.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "platform/windowsystem.h"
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
  const std::vector<HeldMessage>* held = nullptr;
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

bool WriteNumber(int fd, quint64 n) { return WriteAll(fd, reinterpret_cast<const char*>(&n), sizeof n); }

bool WriteBytes(int fd, const QByteArray& bytes) {
  return WriteNumber(fd, static_cast<quint64>(bytes.size())) && WriteAll(fd, bytes.constData(), size_t(bytes.size()));
}

bool ReadNumber(int fd, quint64& n) { return ::read(fd, &n, sizeof n) == sizeof n; }

std::optional<QByteArray> ReadBytes(int fd) {
  quint64 size = 0;
  if (!ReadNumber(fd, size) || size > quint64(platform::kLongestHandOver)) return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  qsizetype got = 0;
  for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got))) > 0;) got += n;
  if (got < bytes.size()) return std::nullopt;
  return bytes;
}

// Starts the program anew on the same point with the messages held: each as the moment its window
// closes, its entry and its line.
void Resume() {
  const int memory = ::memfd_create("messages", 0);  // open across the start anew
  if (memory < 0) return;
  for (const HeldMessage& held : *armed.held)
    if (!WriteNumber(memory, quint64(held.closesAt)) || !WriteBytes(memory, held.entry.toUtf8()) ||
        !WriteBytes(memory, held.line))
      return;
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
  if (type == QtFatalMsg && armed.held && (armed.refused || platform::AskDisplay() == platform::DisplayAnswer::Refuses))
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

std::optional<HeldMessage> TakeIn(platform::ReceivedHandOver received, ShownMessages& shown) {
  HeldMessage held = shown.Keep(received.bytes());
  if (received.Confirm()) return held;
  shown.Remove(held.entry);
  return std::nullopt;
}

bool WaitForTheDisplay(int argc, char** argv, platform::HandOverPoint* point, ShownMessages& shown,
                       std::vector<HeldMessage>& held) {
  // A full server is waited for; one that is not there never comes by waiting.
  for (;;) {
    switch (platform::ChooseWindowSystem(argc, argv)) {
      case platform::WindowSystem::X11:
      case platform::WindowSystem::Named: return true;
      case platform::WindowSystem::NoXServer: return false;
      case platform::WindowSystem::XServerFull: break;
    }
    if (!point) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    if (!point->Wait(1000)) continue;
    while (auto received = point->Receive())
      if (auto taken = TakeIn(std::move(*received), shown)) held.push_back(std::move(*taken));
  }
}

ResumeIfRefused::ResumeIfRefused(const char* argv0, const platform::HandOverPoint* point,
                                 const std::vector<HeldMessage>& held) {
  armed = {argv0, QFile::encodeName(QFile::symLinkTarget("/proc/self/exe")), point, &held, false, nullptr};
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
  for (quint64 closesAt = 0; ReadNumber(memory, closesAt);) {
    const auto entry = ReadBytes(memory);
    const auto line = entry ? ReadBytes(memory) : std::nullopt;
    if (!line) break;
    resumed.held.push_back({QString::fromUtf8(*entry), *line, qint64(closesAt)});
  }
  ::close(memory);
  return resumed;
}

MessageHost::MessageHost(WindowKind kind, std::unique_ptr<platform::HandOverPoint> point, ShownMessages shown)
    : kind_(kind), point_(std::move(point)), shown_(std::move(shown)) {
  if (!point_) return;
  notifier_ = new QSocketNotifier(point_->fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &MessageHost::TakeHandOvers);
}

MessageHost::~MessageHost() = default;

void MessageHost::TakeHandOvers() {
  while (point_) {
    auto received = point_->Receive();
    if (!received) return;
    if (auto held = TakeIn(std::move(*received), shown_)) Show(std::move(*held));
  }
}

void MessageHost::Show(HeldMessage held) {
  const auto content = ReadMessageLine(held.line);
  const qint64 now = platform::NowMSecs();
  if (!content || (held.closesAt > 0 && held.closesAt <= now)) {
    shown_.Remove(held.entry);
    return;
  }
  auto* window = new MessageWindow(*content, kind_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (const qint64 ownTime = window->closeTimer().interval(); ownTime > 0) {
    // Shown again, it closes when it would have, and never later than its own minutes from now
    // (after a clock set back).
    if (held.closesAt > 0) window->CloseAfter(std::min(held.closesAt - now, ownTime));
    else shown_.Shown(held, now + ownTime);
  }
  // The entry alone goes with the window: the line of a huge message is not held twice.
  connect(window, &MessageWindow::closed, this, [this, window, entry = held.entry] {
    shown_.Remove(entry);
    windows_.removeOne(window);
    EndIfEmpty();
  });
  // Placed by the program, the window carries its place to the window manager, which otherwise puts
  // it where it likes (xfwm4: the top left corner, over the launcher bar).
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Every message window of the folder counts, "m" and "m2", of this process or another: a
    // start that shows its message itself (its host hangs) puts it beside those of the host.
    const int step = platform::TakeCascadeStep(window, platform::InstanceKey("messages"));
    const QPoint place = MessagePlace(screen->availableGeometry(), window->size(), step);
    platform::PlaceForm(window, {platform::PixelsToTwips(place.x()), platform::PixelsToTwips(place.y())});
  }
  windows_.append(window);
  window->show();
  window->raise();
}

void MessageHost::EndIfEmpty() {
  if (windows_.isEmpty()) End();
}

void MessageHost::End() {
  // The folder goes while the point is held: a start that takes the point keeps its messages there.
  shown_.Done();
  // Then the point is freed: a start that comes now takes it and shows its message itself.
  delete notifier_;
  notifier_ = nullptr;
  point_.reset();
  emit finished();
}

}  // namespace msgwin
