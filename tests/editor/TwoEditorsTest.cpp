// Two logins' Editors on one shared program folder, driven by mouse and keys on a real X server,
// both adding a record to one list and saving at the same moment, several times: the later save
// keeps the earlier one's record and says so first, every other list stays whole, and an Editor
// that closes as saved did save.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "platform/inifile.h"
#include "records/ListFile.h"
#include "records/RecordKeys.h"
#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace {
using harness::Program;
using harness::ProgramFolder;
using harness::WaitUntil;
using harness::XSession;
using records::ListVariant;

// Where the Editor's message box, "Add" and " Stand by " stand in its window, in pixels.
const QStringList kMessageBox = {"376", "116"}, kAdd = {"64", "427"}, kStandBy = {"603", "433"};

// Full lists of every kind whose messages carry `mark`, so that each file tells whose lists it
// holds, with messages of `length` characters; in the order a save writes them.
QByteArray KindList(int kind, const QString& mark, int length = 20) {
  QMap<QString, QString> list;
  for (int i = 0; i < 499; ++i) {
    const records::KeyParts p{i / 60, i % 60, 23, 59, 2099, 1 + i % 12, 1 + i % 28, i % 11};
    list[*records::MakeActionKey(kind, p)] = records::MakeActionField(mark + QString(length, 'x'));
  }
  QList<records::RawRecord> records;
  for (auto it = list.begin(); it != list.end(); ++it) records.append({it.key(), it.value()});
  return records::JoinList(records);
}

// Which action list files of a folder some process has read, from the kernel's word on each file
// closed after a read.
class ListReads {
 public:
  explicit ListReads(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CLOSE_NOWRITE);
  }
  ~ListReads() { ::close(fd_); }
  bool All() {
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) read_.insert(QString::fromUtf8(event->name));
        at += sizeof(inotify_event) + event->len;
      }
    for (int kind = 0; kind < records::kKindCount; ++kind)
      if (!read_.contains(records::ListFileName(kind, ListVariant::Action))) return false;
    return true;
  }

 private:
  int fd_;
  QSet<QString> read_;
};

class TwoEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
  }

  // One login's Editor: its own runtime folder (so both start) and its own record of boxes.
  struct Login {
    QString name;
    QTemporaryDir runtime;
    std::unique_ptr<Program> editor;
    QString window;
    QString Record() const { return "Saved by " + name; }
    QString BoxLog() const { return "boxes-" + name + ".log"; }
  };

  void PutLists(const QString& mark, int length = 20) {
    for (int kind = 0; kind < records::kKindCount; ++kind)
      folder.writeFile(records::ListFileName(kind, ListVariant::Action), KindList(kind, mark, length));
  }
  // Starts the login's Editor and adds its record to "Everyday".
  void StartAndAdd(Login& login, int left) {
    platform::IniWrite(folder.file("Brovik_Studio.INI"), "Settings", "lpo", QString::number(left * 15));
    folder.writeFile(login.BoxLog(), "");
    ListReads reads(folder.path());
    login.editor = std::make_unique<Program>(
        folder, "Editor", std::nullopt,
        x.environment() << "XDG_RUNTIME_DIR=" + login.runtime.path()
                        << "SUITE_MSGBOX_LOG=" + folder.file(login.BoxLog()));
    login.window = x.waitForWindow(login.editor->pid(), "   EDITOR", 30000);
    ASSERT_FALSE(login.window.isEmpty()) << "no window: " << login.editor->output().toStdString();
    Click(login, kMessageBox);
    QThread::msleep(300);
    x.tool("xdotool", {"type", "--delay", "30", login.Record()});
    Click(login, kAdd);
    ASSERT_TRUE(WaitUntil([&] { return reads.All(); }, 20000)) << "the Editor did not load its lists";
  }
  void Click(const Login& login, const QStringList& at) {
    x.tool("xdotool", QStringList{"mousemove", "--window", login.window} + at + QStringList{"click", "1"});
  }
  XSession x{QSize(1600, 800)};
  ProgramFolder folder;
};

TEST_F(TwoEditors, SavingAtOnceKeepsBothRecordsAndTellsTheLaterSaverFirst) {
  QRandomGenerator random(7);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"tpo", "0"}});
    // Long messages make a slow save: the second begins while the first one writes.
    PutLists("before ", 3000);
    QMap<QString, QByteArray> before;
    for (int kind = 1; kind < records::kKindCount; ++kind)
      before[records::ListFileName(kind, ListVariant::Action)] = folder.readFile(records::ListFileName(kind, ListVariant::Action));
    Login a, b;
    a.name = "A";
    b.name = "B";
    ASSERT_NO_FATAL_FAILURE(StartAndAdd(a, 0));
    ASSERT_NO_FATAL_FAILURE(StartAndAdd(b, 800));
    // " Stand by " in both, the second a moment after the first, so the saves overlap differently.
    const QString gap = QString::number((30 + random.bounded(70)) / 1000.0, 'f', 3);
    SCOPED_TRACE("gap " + gap.toStdString());
    x.tool("xdotool", QStringList{"mousemove", "--window", a.window} + kStandBy +
                          QStringList{"click", "1", "sleep", gap, "mousemove", "--window", b.window} + kStandBy +
                          QStringList{"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return !a.editor->running() && !b.editor->running(); }, 60000))
        << "an Editor did not save: " << folder.readFile(a.BoxLog()).toStdString()
        << folder.readFile(b.BoxLog()).toStdString();

    // Everyday holds both records; the lists neither changed are as they were.
    for (ListVariant v : {ListVariant::Action, ListVariant::Reminder}) {
      const QByteArray everyday = folder.readFile(records::ListFileName(0, v));
      EXPECT_TRUE(everyday.contains(a.Record().toUtf8()) && everyday.contains(b.Record().toUtf8()))
          << records::ListFileName(0, v).toStdString();
    }
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_EQ(folder.readFile(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({"*.staged-*", "lists.journal"}, QDir::Files), QStringList{});

    // The later saver, and only it, was told that it adds to the other's save.
    const QByteArray told = "Another Editor has saved the list list0.rdf (\"Everyday\") since this one opened it";
    const QByteArray boxesA = folder.readFile(a.BoxLog()), boxesB = folder.readFile(b.BoxLog());
    EXPECT_TRUE((boxesA.contains(told) && boxesB.isEmpty()) || (boxesB.contains(told) && boxesA.isEmpty()))
        << "A: " << boxesA.toStdString() << "\nB: " << boxesB.toStdString();
  }
}

}  // namespace
