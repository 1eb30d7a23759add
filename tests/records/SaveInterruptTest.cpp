// A save killed at any moment leaves every list file whole: as it was before or as the save writes it;
// the next start completes it, signals it and tells of it; two saves never mix.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <thread>

#include "StoreFixture.h"
#include "platform/commitjournal.h"
#include "platform/filelock.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

// Every kind but one full of records; the empty kind differs between the two versions, so the
// deletion of an empty kind's files is interrupted too. Its files first get the empty list, which
// is whole as well: every reader takes it as no records.
void Fill(RecordStore& store, const QString& text, int emptyKind, int count = 300) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (kind == emptyKind) continue;
    for (int i = 0; i < count; ++i) {
      KeyParts p{i / 60, i % 60, 23, 59, 2024, 1 + i % 12, 1 + i % 28, i % 11};
      store.InsertRow(kind, {"", *MakeActionKey(kind, p), "", MakeActionField(text + QString(150, 'x'))});
    }
  }
}

QMap<QString, QByteArray> ListFiles(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (auto v : {ListVariant::Action, ListVariant::Reminder}) {
      QFile f(ListFilePath(folder, kind, v));
      files[ListFileName(kind, v)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
  return files;
}

using Interrupted = StoreFolder;

TEST_F(Interrupted, EveryFileIsOldOrNewNeverHalf) {
  RecordStore oldStore, newStore;
  Fill(oldStore, "old", 4);
  const int emptiedKind = 9;
  Fill(newStore, "new", emptiedKind);
  const QStringList emptied = {ListFileName(emptiedKind, ListVariant::Action),
                               ListFileName(emptiedKind, ListVariant::Reminder)};
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(newStore.SaveLists(0));
  const int saveMicroseconds = int(clock.nsecsElapsed() / 1000) + 1;  // the kills spread over a whole save and past it
  const auto after = ListFiles(dir.path());
  QRandomGenerator random(5);
  for (int round = 0; round < 25; ++round) {
    ASSERT_TRUE(oldStore.SaveLists(0));
    WriteIni("ediset", "0");
    const auto before = ListFiles(dir.path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      newStore.SaveLists(0);
      _exit(0);
    }
    usleep(random.bounded(1, 4 * saveMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto now = ListFiles(dir.path());
    for (auto it = now.begin(); it != now.end(); ++it) {
      EXPECT_TRUE(it.value() == before[it.key()] || it.value() == after[it.key()] ||
                  (emptied.contains(it.key()) && it.value() == JoinList({})))
          << "round " << round << ": " << it.key().toStdString() << " is half written";
    }
    if (ReadIni("ediset") == "2") {
      EXPECT_EQ(now, after) << "the signal came before the files";
    }
  }
}

// A save of `store` in a child process that is killed just before commit step `step`; false when
// the save ran to its end without reaching that step.
bool KilledAtStep(RecordStore& store, int step) {
  const pid_t child = fork();
  if (child == 0) {
    store.commitStep = [step](int n) {
      if (n == step) raise(SIGKILL);
    };
    store.SaveLists(0);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

// The program folder's list files either plain, or symbolic links into another folder (as people who
// keep their files in a folder of their own have them): a save writes where the links point.
class Journal : public StoreFolder, public ::testing::WithParamInterface<bool> {
 protected:
  bool Linked() const { return GetParam(); }
  // Every file of the folder but the settings file and the lock, a link as the bytes of the file it
  // points to; and every file of the folder the links point to.
  QMap<QString, QByteArray> Disk() const {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System)) {
      if (name == "Brovik_Studio.INI" || name == "lists.lock") continue;
      const QFileInfo file(Path(name));
      files[name] = file.isSymLink() ? "-> " + QFile::encodeName(QFileInfo(file.symLinkTarget()).fileName()) + ": " +
                                           Read(file.symLinkTarget())
                                     : Bytes(name);
    }
    for (const QString& name : QDir(elsewhere.path()).entryList(QDir::Files))
      files["elsewhere/" + name] = Read(elsewhere.filePath(name));
    return files;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  // What a reader of list files (Tavrino, Notebook, Calmoro, Vistrel) takes each list file for.
  QMap<QString, QByteArray> ReaderView() const {
    QMap<QString, QByteArray> files;
    for (int kind = 0; kind < kKindCount; ++kind)
      for (auto v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot}) {
        const auto file = ReadListBytes(ListFilePath(dir.path(), kind, v));
        files[ListFileName(kind, v)] = !file ? "<unreadable>" : file->present ? file->bytes : "<none>";
      }
    return files;
  }
  // The lists as the old save left them, and a snapshot the new save removes with its empty kind.
  void OldFiles() {
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System))
      if (name != "Brovik_Studio.INI") QFile::remove(Path(name));
    for (const QString& name : QDir(elsewhere.path()).entryList(QDir::Files)) QFile::remove(elsewhere.filePath(name));
    if (Linked())
      for (int kind = 0; kind < kKindCount; ++kind)
        for (auto v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot}) {
          const QString name = ListFileName(kind, v);
          ASSERT_TRUE(QFile::link(elsewhere.filePath("kept-" + name), Path(name)));
        }
    RecordStore store;
    Fill(store, "old", 4, 20);
    ASSERT_TRUE(store.SaveLists(0));
    ASSERT_TRUE(WriteListFile(Path("list9t.rdf"), "0315073008:00*%*shm11snapshot*%*\r\n"));
    WriteIni("ediset", "0");
  }
  // The next start's load, which must tell of the stopped save while what shows it is on disk.
  StoppedSave NextStart(const QMap<QString, QByteArray>& seen) {
    RecordStore next;
    int told = 0;
    next.hooks.TellStoppedSave = [&](const LoadResult&) {
      ++told;
      EXPECT_EQ(ReaderView(), seen) << "a reader sees one save whole";
      EXPECT_TRUE(Exists("lists.journal") || !QDir(dir.path()).entryList({"*.staged-*"}, QDir::Files).isEmpty() ||
                  !QDir(elsewhere.path()).entryList({"*.staged-*"}, QDir::Files).isEmpty())
          << "what shows the stopped save is there until it has been told of";
      platform::FileLock free;  // another Editor that loads or saves meanwhile is not kept waiting
      EXPECT_EQ(free.Take(ListsLockPath(dir.path()), std::chrono::milliseconds(0)), platform::FileLock::Outcome::Held);
    };
    const StoppedSave found = next.LoadLists(0).stoppedSave;
    EXPECT_EQ(told, found == StoppedSave::None ? 0 : 1);
    return found;
  }
  QTemporaryDir elsewhere;
};

TEST_P(Journal, AKillAtAnyStepLeavesAllOldOrAllNewAndTheNextStartSignalsAndTellsOfIt) {
  RecordStore store;
  Fill(store, "new", 9, 20);
  OldFiles();
  const auto before = Disk(), beforeRead = ReaderView();
  ASSERT_TRUE(store.SaveLists(0));
  const auto after = Disk(), afterRead = ReaderView();
  ASSERT_NE(beforeRead, afterRead);
  if (Linked()) {
    for (const QString& name : {"list0.rdf", "list0r.rdf", "list9.rdf", "list9t.rdf"})
      EXPECT_TRUE(QFileInfo(Path(name)).isSymLink()) << name.toStdString() << ": the link stays";
    EXPECT_EQ(Read(elsewhere.filePath("kept-list0.rdf")), Bytes("list0.rdf")) << "the target holds the save";
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("kept-list9.rdf"))) << "an emptied kind's file goes";
  }

  int step = 0;
  for (;; ++step) {
    SCOPED_TRACE(step);
    OldFiles();
    if (!KilledAtStep(store, step)) break;
    // Until the journal is on disk the save has not happened; from then on it has.
    const bool saved = step > 0;
    EXPECT_EQ(ReaderView(), saved ? afterRead : beforeRead) << "a reader sees one save whole";
    EXPECT_EQ(NextStart(saved ? afterRead : beforeRead), saved ? StoppedSave::Finished : StoppedSave::Undone);
    EXPECT_EQ(ReadIni("ediset"), saved ? "2" : "0") << "Tavrino hears of a save that reached its journal";
    EXPECT_EQ(Disk(), saved ? after : before) << "the next start completes it and leaves nothing of it";
    EXPECT_EQ(NextStart(saved ? afterRead : beforeRead), StoppedSave::None) << "it is told of once";
  }
  // The journal, 24 renames, the 3 files of the emptied kind, the signal and the journal's removal.
  EXPECT_EQ(step, 1 + 24 + 3 + 1 + 1);
}

TEST_P(Journal, LeftoversOfAStoppedSaveGoAtTheNextSaveAndNoOtherFileDoes) {
  RecordStore store;
  Fill(store, "new", 9, 20);
  OldFiles();
  // Names only a user gives, or that cannot be told from one.
  const QStringList others = {"list0.rdf.backup", "list0.rdf.AbCd12", "notes.staged-abcdef",
                              "list0.rdf.staged-abc", "list12.rdf.staged-abcdef", "list0.rdf.unread"};
  for (const QString& name : others) {
    Put(name, "the user's");
    QFile user(elsewhere.filePath(name));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("the user's");
  }
  auto strays = [&] {
    QStringList names = QDir(dir.path()).entryList(QDir::Files) + QDir(elsewhere.path()).entryList(QDir::Files);
    names.removeIf([&](const QString& name) {
      return IsListFileName(name) || IsListFileName(name.mid(5)) || name == "Brovik_Studio.INI" ||
             name == "lists.lock" || others.contains(name);
    });
    return names;
  };
  ASSERT_TRUE(KilledAtStep(store, 0));
  EXPECT_EQ(strays().size(), 24) << "every file was staged before the kill";
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(strays(), QStringList{});
  for (const QString& name : others) {
    EXPECT_EQ(Bytes(name), "the user's") << name.toStdString();
    EXPECT_EQ(Read(elsewhere.filePath(name)), "the user's") << name.toStdString();
  }
}

// A journal damaged by hand is not followed; the next start says so, and which lists the save had
// not replaced yet.
TEST_P(Journal, ADamagedJournalIsToldWithWhatTheListsHold) {
  RecordStore store;
  Fill(store, "new", 9, 20);
  OldFiles();
  const auto beforeRead = ReaderView();
  // Killed after the renames of list0.rdf, list0r.rdf and list1.rdf.
  ASSERT_TRUE(KilledAtStep(store, 4));
  QFile journal(Path("lists.journal"));
  ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
  journal.seek(30);
  journal.write("#");
  journal.close();
  const auto now = ReaderView();
  EXPECT_NE(now["list0.rdf"], beforeRead["list0.rdf"]);
  EXPECT_EQ(now["list1r.rdf"], beforeRead["list1r.rdf"]);

  RecordStore next;
  QStringList told;
  next.hooks.TellStoppedSave = [&](const LoadResult& loaded) {
    told = loaded.notReplaced;
    EXPECT_TRUE(Exists("lists.journal"));
  };
  const LoadResult loaded = next.LoadLists(0);
  EXPECT_EQ(loaded.stoppedSave, StoppedSave::JournalUnreadable);
  QStringList notReplaced;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (auto v : {ListVariant::Action, ListVariant::Reminder})
      if (kind != 0 && !(kind == 1 && v == ListVariant::Action)) notReplaced << ListFileName(kind, v);
  notReplaced.sort();
  EXPECT_EQ(told, notReplaced);
  EXPECT_EQ(ReaderView(), now) << "the lists stay as they are";
  EXPECT_FALSE(Exists("lists.journal"));
  EXPECT_EQ(NextStart(now), StoppedSave::None);
}

INSTANTIATE_TEST_SUITE_P(Files, Journal, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Linked" : "Plain"; });

TEST_F(StoreFolder, AJournalNamingAnyOtherFileIsNotFollowedButTold) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Put("notes.txt", "the user's");
  const QByteArray journals[] = {
      "commit journal 1\nremove notes.txt\nend\n",
      "commit journal 1\nremove ../list0.rdf\nend\n",
      "commit journal 1\nrename notes.txt list0.rdf\nend\n",
      "commit journal 1\nrename /tmp/list0.rdf.staged-abcdef list0.rdf\nend\n",
      "commit journal 1\nremove list0.rdf\n",  // cut short
  };
  for (const QByteArray& journal : journals) {
    SCOPED_TRACE(journal.toStdString());
    Put("lists.journal", journal);
    EXPECT_EQ(ReadListFile(Path("list0.rdf")).size(), 1);
    RecordStore store;
    const LoadResult loaded = store.LoadLists(0);
    EXPECT_EQ(loaded.stoppedSave, StoppedSave::JournalUnreadable);
    EXPECT_EQ(loaded.notReplaced, QStringList{});
    EXPECT_FALSE(Exists("lists.journal"));
    EXPECT_EQ(Bytes("list0.rdf"), "07:3008:00*%*shm11mine*%*\r\n");
    EXPECT_EQ(Bytes("notes.txt"), "the user's");
  }
}

// Under the journal's name something no save wrote: a pipe, or a link to a device. No load or save
// opens it, removes it or puts a file in its place; a save writes nothing and names it.
TEST_F(StoreFolder, AJournalThatIsNoRegularFileIsLeftAsItIsAndTheSaveNamesIt) {
  const QByteArray list0 = "07:3008:00*%*shm11mine*%*\r\n";
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a link to /dev/zero");
    const QByteArray journal = QFile::encodeName(Path("lists.journal"));
    ASSERT_EQ(pipe ? ::mkfifo(journal.constData(), 0600) : ::symlink("/dev/zero", journal.constData()), 0);
    Put("list0.rdf", list0);
    for (const char* saved : {"list1.rdf", "list1r.rdf"}) QFile::remove(Path(saved));
    WriteIni("ediset", "0");
    const auto isStillThere = [&] {
      struct stat s {};
      if (::lstat(journal.constData(), &s) != 0) return false;
      if (pipe) return S_ISFIFO(s.st_mode);
      return S_ISLNK(s.st_mode) && QFileInfo(Path("lists.journal")).symLinkTarget() == "/dev/zero";
    };
    RecordStore store;
    EXPECT_EQ(store.LoadLists(0).stoppedSave, StoppedSave::None);
    EXPECT_TRUE(isStillThere()) << "after the load";
    ASSERT_EQ(store.InsertRow(1, {"", "07:3008:00", "", MakeActionField("added")}), StoreStatus::Ok);
    EXPECT_FALSE(store.SaveLists(0));
    EXPECT_EQ(store.LastSaveFailure(), SaveFailure::NotWritten);
    EXPECT_TRUE(isStillThere()) << "after the save";
    EXPECT_EQ(Bytes("list0.rdf"), list0);
    EXPECT_FALSE(Exists("list1.rdf"));
    EXPECT_EQ(ReadIni("ediset"), "0");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.staged-*"}, QDir::Files | QDir::System).isEmpty());
    const QStringList problems = SaveFileProblems(dir.path());
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(Path("lists.journal")))
        << problems[0].toStdString();

    ASSERT_TRUE(QFile::remove(Path("lists.journal")));
    EXPECT_TRUE(store.SaveLists(0)) << "once it is gone";
    EXPECT_EQ(ReadListFile(Path("list1.rdf")).size(), 1);
  }
}

// A journal of gigabytes (a sparse file) is no journal a save wrote: it is read no further than a
// journal's limit, and told of as one that cannot be read.
TEST_F(StoreFolder, AJournalOfGigabytesIsNotReadWhole) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Put("lists.journal", "commit journal 1\n");
  ASSERT_TRUE(QFile::resize(Path("lists.journal"), qint64(2) << 30));
  rusage before {}, after {};
  ::getrusage(RUSAGE_SELF, &before);
  QElapsedTimer took;
  took.start();
  RecordStore store;
  const LoadResult loaded = store.LoadLists(0);
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(loaded.stoppedSave, StoppedSave::JournalUnreadable);
  EXPECT_EQ(store.KindCount(0), 1);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "kilobytes more at the peak";
  EXPECT_LT(took.elapsed(), 5000);
}

// Another user's save stopped in a folder shared with a sticky bit: its files cannot be removed from
// here. Its notice comes at the first start, not at every start after it.
class UnclearedStoppedSave : public StoreFolder {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    StoreFolder::SetUp();
    Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
    Put("list0.rdf.staged-AbCd12", "09:0009:00*%*shm11theirs*%*\r\n");  // stopped before its journal
    platform::FileLock made;
    ASSERT_EQ(made.Take(ListsLockPath(dir.path()), std::chrono::milliseconds(0)), platform::FileLock::Outcome::Held);
    made.Release();
    const QByteArray folder = QFile::encodeName(dir.path());
    if (::geteuid() != 0) {
      ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
      return;
    }
    // As root every removal succeeds, except on a folder mounted read-only for this test alone.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
      GTEST_SKIP() << "no folder may be mounted here: " << std::strerror(errno);
    mounted = true;
    ASSERT_EQ(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
  }
  void TearDown() override {
    const QByteArray folder = QFile::encodeName(dir.path());
    if (mounted) ::umount2(folder.constData(), MNT_DETACH);
    ::chmod(folder.constData(), 0755);
    qunsetenv("XDG_RUNTIME_DIR");
    StoreFolder::TearDown();
  }
  int Start() {
    RecordStore store;
    int told = 0;
    store.hooks.TellStoppedSave = [&](const LoadResult& loaded) {
      EXPECT_EQ(loaded.stoppedSave, StoppedSave::Undone);
      ++told;
    };
    store.LoadLists(0);
    EXPECT_EQ(Keys(store, 0), QStringList{"07:3008:00"});
    return told;
  }
  QTemporaryDir runtime;
  bool mounted = false;
};

TEST_F(UnclearedStoppedSave, IsToldAtTheFirstStartOnly) {
  EXPECT_EQ(Start(), 1);
  ASSERT_TRUE(Exists("list0.rdf.staged-AbCd12")) << "the folder refuses its removal";
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(Start(), 0);
}

// One save of a folder's lists at a time: a save or a load that finds another one's lock waits for it,
// and when it is held too long says so and changes nothing.
class ListsLock : public StoreFolder {
 protected:
  void SetUp() override {
    StoreFolder::SetUp();
    ASSERT_EQ(other.Take(ListsLockPath(dir.path()), std::chrono::milliseconds(0)), platform::FileLock::Outcome::Held);
  }
  void TearDown() override {
    RecordStore::SetListsLockWait(std::chrono::seconds(10));
    StoreFolder::TearDown();
  }
  // Another save that ends after ms; *seen is list0.rdf as it stands just before it lets go.
  std::thread EndsAfter(int ms, QByteArray* seen) {
    return std::thread([this, ms, seen] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      *seen = Bytes("list0.rdf");
      other.Release();
    });
  }
  platform::FileLock other;  // held by "another Editor"
};

TEST_F(ListsLock, ASaveWaitsForAnotherToEnd) {
  Put("list0.rdf", "07:3008:00*%*shm11theirs*%*\r\n");
  RecordStore store;
  store.InsertRow(0, {"", "09:0009:00", "", MakeActionField("mine")});
  QByteArray seen;
  std::thread ending = EndsAfter(400, &seen);
  EXPECT_TRUE(store.SaveLists(0));
  ending.join();
  EXPECT_EQ(seen, "07:3008:00*%*shm11theirs*%*\r\n") << "nothing written while the other save ran";
  EXPECT_EQ(Bytes("list0.rdf"), "09:0009:00*%*shm11mine*%*\r\n");
  EXPECT_EQ(ReadIni("ediset"), "2");
}

TEST_F(ListsLock, HeldForTheWholeWaitASaveAnExportOrAnImportSaysSoAndChangesNothing) {
  RecordStore::SetListsLockWait(std::chrono::milliseconds(200));
  Put("list0.rdf", "07:3008:00*%*shm11theirs*%*\r\n");
  // The other save's staged file, which must outlive this save's clean-up.
  Put("list0.rdf.staged-AbCd12", "09:0009:00*%*shm11staged*%*\r\n");
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    RecordStore store;
    Fill(store, "mine", 9, 5);
    bool unloaded = false;
    store.hooks.UnloadWindow = [&] { unloaded = true; };
    EXPECT_FALSE(store.SaveLists(mode));
    EXPECT_EQ(store.LastSaveFailure(), SaveFailure::Busy);
    EXPECT_EQ(store.ListsSaved, "n");
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(ReadIni("ediset"), "0");
    EXPECT_EQ(QDir(dir.path()).entryList({"list*"}, QDir::Files),
              (QStringList{"list0.rdf", "list0.rdf.staged-AbCd12", "lists.lock"}));
  }
  // An import's copy stages files too.
  ImportPlan plan;
  plan.bytes[2] = "07:3008:00*%*shm11imported*%*\r\n";
  RecordStore store;
  const ImportCopyResult copy = store.CopyExchangeFiles(plan);
  EXPECT_TRUE(copy.failed[2]);
  EXPECT_FALSE(copy.copied[2] || store.ImportedList[2]);
  EXPECT_TRUE(Exists("list0.rdf.staged-AbCd12"));
}

TEST_F(ListsLock, ALoadDuringAnotherSaveLeavesItsJournalAndTellsNothingFalse) {
  // The other save has written its journal and renamed its first file.
  Put("list0.rdf", "09:0009:00*%*shm11saved*%*\r\n");
  Put("list0r.rdf", "08:00*%*11before*%*\r\n");
  Put("list0r.rdf.staged-AbCd12", "09:00*%*11saved*%*\r\n");
  platform::CommitPlan plan;
  plan.renames = {{"list0.rdf.staged-XyZ123", "list0.rdf"}, {"list0r.rdf.staged-AbCd12", "list0r.rdf"}};
  ASSERT_TRUE(platform::WriteJournal(Path("lists.journal"), plan));
  const QByteArray journal = Bytes("lists.journal");
  for (bool endsInTime : {false, true}) {
    SCOPED_TRACE(endsInTime);
    RecordStore::SetListsLockWait(std::chrono::milliseconds(endsInTime ? 10000 : 200));
    std::thread ending;
    if (endsInTime)
      ending = std::thread([&] {
        // The other save completes, signals and removes its journal before it lets go.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        platform::FinishJournal(Path("lists.journal"), plan);
        WriteIni("ediset", "2");
        platform::EndJournal(Path("lists.journal"));
        other.Release();
      });
    RecordStore store;
    bool told = false;
    store.hooks.TellStoppedSave = [&](const LoadResult&) { told = true; };
    const LoadResult loaded = store.LoadLists(0);
    if (ending.joinable()) ending.join();
    EXPECT_FALSE(told);
    EXPECT_EQ(loaded.stoppedSave, StoppedSave::None);
    EXPECT_EQ(loaded.listsBusy, !endsInTime);
    EXPECT_EQ(Bytes("lists.journal"), endsInTime ? QByteArray() : journal) << "only its own save finishes it";
    EXPECT_EQ(Keys(store, 0), QStringList{"09:0009:00"}) << "the lists as that save leaves them";
  }
}

// Two savers of one folder at once, in two processes, many times: the lists on disk are always
// all of one save, and each save that says it saved is on disk until a later one replaces it.
TEST_F(StoreFolder, TwoSaversAtOnceNeverMixTheirKinds) {
  RecordStore first, second;
  Fill(first, "first", 3, 40);
  Fill(second, "second", 7, 40);
  ASSERT_TRUE(first.SaveLists(0));
  const auto ofFirst = ListFiles(dir.path());
  ASSERT_TRUE(second.SaveLists(0));
  const auto ofSecond = ListFiles(dir.path());
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
      savers[i] = fork();
      ASSERT_GE(savers[i], 0);
      if (savers[i] == 0) _exit((i == 0 ? first : second).SaveLists(0) ? 0 : 1);
    }
    int saved = 0;
    for (pid_t saver : savers) {
      int status = 0;
      waitpid(saver, &status, 0);
      saved += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    EXPECT_EQ(saved, 2);
    const auto now = ListFiles(dir.path());
    EXPECT_TRUE(now == ofFirst || now == ofSecond) << "kinds of both saves side by side";
    EXPECT_FALSE(Exists("lists.journal"));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.staged-*"}, QDir::Files), QStringList{});
  }
}

TEST_F(StoreFolder, AListFileWithASecondHardLinkKeepsIt) {
  Put("list0.rdf", "07:3008:00*%*shm11old*%*\r\n");
  const QString kept = dir.filePath("kept-list0.rdf");
  ASSERT_TRUE(::link(QFile::encodeName(Path("list0.rdf")).constData(), QFile::encodeName(kept).constData()) == 0);
  RecordStore store;
  store.LoadLists(0);
  store.InsertRow(0, {"", "09:0009:00", "", MakeActionField("new")});
  ASSERT_TRUE(store.SaveLists(1));
  ASSERT_TRUE(store.SaveLists(0));
  const QByteArray saved = "07:3008:00*%*shm11old*%*09:0009:00*%*shm11new*%*\r\n";
  EXPECT_EQ(Bytes("list0.rdf"), saved);
  QFile other(kept);
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), saved) << "both names of the file hold the save";
  EXPECT_EQ(QDir(dir.path()).entryList({"*.staged-*"}, QDir::Files), QStringList{});
}

}  // namespace
