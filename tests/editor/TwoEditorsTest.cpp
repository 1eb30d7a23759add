// Two logins' Editors on one shared program folder, driven by mouse and keys on a real X server,
// saving different records at the same moment, many times: every list file is all of one save, and
// an Editor that closes as saved did save.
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
    int length;  // of the messages of its lists: the longer, the slower its save
    QTemporaryDir runtime;
    std::unique_ptr<Program> editor;
    QString window;
    QString Mark() const { return "lists of " + name + " "; }
    QString Record() const { return "Saved by " + name; }
    QString BoxLog() const { return "boxes-" + name + ".log"; }
  };

  void PutLists(const QString& mark, int length = 20) {
    for (int kind = 0; kind < records::kKindCount; ++kind)
      folder.writeFile(records::ListFileName(kind, ListVariant::Action), KindList(kind, mark, length));
  }
  // Starts the login's Editor on lists of its own and adds its record.
  void StartAndAdd(Login& login, int left) {
    PutLists(login.Mark(), login.length);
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
  // Whose lists the file holds: a login's name, "before" or "mixed".
  QString Whose(const QString& name, const Login& a, const Login& b) const {
    const QByteArray bytes = folder.readFile(name);
    QStringList marks;
    for (const QString& mark : {a.Mark(), b.Mark(), QString("before ")})
      if (bytes.contains(mark.toUtf8())) marks << mark;
    if (marks.size() != 1) return "mixed";
    if (marks[0] == a.Mark()) return a.name;
    return marks[0] == b.Mark() ? b.name : "before";
  }

  XSession x{QSize(1600, 800)};
  ProgramFolder folder;
};

TEST_F(TwoEditors, SavingAtOnceLeavesEveryKindOfOneSaveAndTellsEachTheTruth) {
  QRandomGenerator random(7);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"tpo", "0"}});
    // The second save is quick and begins while the first one writes: the moment two saves at once
    // overlap most.
    Login a{"A", 3000}, b{"B", 20};
    ASSERT_NO_FATAL_FAILURE(StartAndAdd(a, 0));
    ASSERT_NO_FATAL_FAILURE(StartAndAdd(b, 800));
    PutLists("before ");
    // " Stand by " in both, the second a moment after the first, so the saves overlap differently.
    const QString gap = QString::number((30 + random.bounded(70)) / 1000.0, 'f', 3);
    SCOPED_TRACE("gap " + gap.toStdString());
    x.tool("xdotool", QStringList{"mousemove", "--window", a.window} + kStandBy +
                          QStringList{"click", "1", "sleep", gap, "mousemove", "--window", b.window} + kStandBy +
                          QStringList{"click", "1"});
    auto answered = [&](const Login& login) {
      return !login.editor->running() || !folder.readFile(login.BoxLog()).isEmpty();
    };
    ASSERT_TRUE(WaitUntil([&] { return answered(a) && answered(b); }, 40000)) << "an Editor neither saved nor said why";
    QThread::msleep(300);

    // Every list file of one save, the Everyday list with that Editor's record.
    const QString saver = Whose("list0.rdf", a, b);
    ASSERT_TRUE(saver == a.name || saver == b.name) << saver.toStdString();
    const Login& saved = saver == a.name ? a : b;
    const Login& other = saver == a.name ? b : a;
    for (int kind = 0; kind < records::kKindCount; ++kind)
      for (ListVariant v : {ListVariant::Action, ListVariant::Reminder})
        EXPECT_EQ(Whose(records::ListFileName(kind, v), a, b), saver) << records::ListFileName(kind, v).toStdString();
    for (ListVariant v : {ListVariant::Action, ListVariant::Reminder}) {
      const QByteArray everyday = folder.readFile(records::ListFileName(0, v));
      EXPECT_TRUE(everyday.contains(saved.Record().toUtf8()));
      EXPECT_FALSE(everyday.contains(other.Record().toUtf8()));
    }
    EXPECT_EQ(QDir(folder.path()).entryList({"*.staged-*", "lists.journal"}, QDir::Files), QStringList{});

    // Closed as saved means saved: the save on disk is of an Editor that closed, and an Editor that
    // stays open said why.
    EXPECT_FALSE(saved.editor->running()) << "its save is on disk, yet it did not close";
    for (const Login* login : {&a, &b}) {
      const QByteArray boxes = folder.readFile(login->BoxLog());
      if (login->editor->running())
        EXPECT_TRUE(boxes.contains("could not be saved")) << boxes.toStdString();
      else
        EXPECT_EQ(boxes, "") << "closed as saved, yet said otherwise";
    }
  }
}

}  // namespace
