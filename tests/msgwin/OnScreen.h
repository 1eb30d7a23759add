// The real "m", "m2" and Vistrel on a private X server with a window manager (openbox unless the
// test names another), in a program folder with a runtime folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "platform/closeprogram.h"
#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace msgwin_tests {

// A loaded machine starts a program slowly: this long for its window to show.
constexpr int kStartMs = 15000;

// The program folder's own runtime folder, for what "m" and "m2" keep while they show: a test that
// kills them leaves nothing behind in the shared temp folder.
inline QStringList OwnRuntimeFolder(const harness::ProgramFolder& folder) {
  QDir().mkdir(folder.file("run"));
  QFile::setPermissions(folder.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return {"XDG_RUNTIME_DIR=" + folder.file("run")};
}

// The message windows of the program folder's "m" and "m2", with the folder's own runtime folder.
class MessageWindows : public ::testing::Test {
 protected:
  explicit MessageWindows(harness::WindowManager manager = harness::WindowManager::Openbox)
      : x(QSize(1280, 800), manager) {}
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }
  void TearDown() override { EndMessages(); }
  // Ends every "m", "m2" and Vistrel of the folder, stopped or not. The slide show goes first, and
  // the folder is looked at again until none is left: a message window the show was starting as it
  // ended comes up after the first look.
  void EndMessages() {
    auto endAll = [this] {
      bool found = false;
      for (const QString program : {"Vistrel", "m", "m2"})
        for (pid_t pid : platform::ProcessesRunning(folder.file(program))) {
          found = true;
          ::kill(pid, SIGCONT);
          ::kill(pid, SIGKILL);
        }
      return found;
    };
    // Three looks in a row that find none, within 10 s.
    for (int look = 0, quiet = 0; look < 100 && quiet < 3; ++look) {
      quiet = endAll() ? 0 : quiet + 1;
      QThread::msleep(100);
    }
  }

  QStringList Environment() const { return x.environment() + OwnRuntimeFolder(folder); }

  // Writes the message and starts the program on it.
  std::unique_ptr<harness::Program> Start(const QByteArray& line, const QString& program = "m2") {
    folder.writeFile("m.rdf", line);
    return std::make_unique<harness::Program>(folder, program, std::nullopt, Environment());
  }

  // The process's visible windows, once there are `count` of them (what there are when time runs out).
  QStringList WindowsOf(qint64 pid, int count, int ms = kStartMs) const {
    QStringList windows;
    harness::WaitUntil([&] { return (windows = x.visibleWindows(pid)).size() == count; }, ms);
    return windows;
  }

  // The windows of every "m2": a start that comes while the host is busy shows its message itself.
  QStringList MessagesOnScreen() const {
    QStringList windows;
    for (pid_t pid : platform::ProcessesRunning(folder.file("m2"))) windows << x.visibleWindows(pid);
    return windows;
  }

  QString ActiveWindow() const { return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).section(',', 0, 0).trimmed(); }

  harness::XSession x;
  harness::ProgramFolder folder;
};

// A window of the test's own that the user types in: it counts the keys that reach it.
class TypingWindow {
 public:
  explicit TypingWindow(const QString& display) : c_(xcb_connect(display.toUtf8().constData(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    w_ = xcb_generate_id(c_);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w_, screen->root, 100, 100, 700, 500, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const char title[] = "Typing";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
    const uint32_t hints[9] = {1, 1};  // it takes the keyboard
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c_, w_);
    xcb_flush(c_);
  }
  ~TypingWindow() { xcb_disconnect(c_); }
  QString id() const { return "0x" + QString::number(w_, 16); }
  int Keys() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS) ++keys_;
      std::free(e);
    }
    return keys_;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t w_ = 0;
  int keys_ = 0;
};

}  // namespace msgwin_tests
