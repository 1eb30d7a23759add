// A save killed at any moment leaves every list file whole: as it was before or as the save writes it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>

#include "StoreFixture.h"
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

class Journal : public StoreFolder {
 protected:
  // Every file of the folder but the settings file.
  QMap<QString, QByteArray> Disk() const {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
      if (name != "Brovik_Studio.INI") files[name] = Bytes(name);
    return files;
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
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
      if (name != "Brovik_Studio.INI") QFile::remove(Path(name));
    if (old.isEmpty()) {
      RecordStore store;
      Fill(store, "old", 4, 20);
      ASSERT_TRUE(store.SaveLists(0));
      Put("list9t.rdf", "0315073008:00*%*shm11snapshot*%*\r\n");
      old = Disk();
    }
    for (auto it = old.begin(); it != old.end(); ++it) Put(it.key(), it.value());
  }
  QMap<QString, QByteArray> old;
};

TEST_F(Journal, AKillAtAnyStepOfTheRenamesLeavesAllOldOrAllNew) {
  RecordStore store;
  Fill(store, "new", 9, 20);
  OldFiles();
  const auto before = Disk(), beforeRead = ReaderView();
  ASSERT_TRUE(store.SaveLists(0));
  const auto after = Disk(), afterRead = ReaderView();
  ASSERT_NE(beforeRead, afterRead);

  int step = 0;
  for (;; ++step) {
    SCOPED_TRACE(step);
    OldFiles();
    if (!KilledAtStep(store, step)) break;
    // Until the journal is on disk the save has not happened; from then on it has.
    const bool saved = step > 0;
    EXPECT_EQ(ReaderView(), saved ? afterRead : beforeRead) << "a reader sees one save whole";
    EXPECT_EQ(RecordStore::FinishStoppedSave(), saved ? StoppedSave::Finished : StoppedSave::Undone);
    EXPECT_EQ(ReaderView(), saved ? afterRead : beforeRead);
    RecordStore::RemoveSaveLeftovers();
    EXPECT_EQ(Disk(), saved ? after : before) << "the next load completes it, the next save leaves nothing of it";
    EXPECT_EQ(RecordStore::FinishStoppedSave(), StoppedSave::None);
  }
  // The journal, 24 renames, the 3 files of the emptied kind and the journal's removal.
  EXPECT_EQ(step, 1 + 24 + 3 + 1);
}

TEST_F(Journal, LeftoversOfAStoppedSaveGoAtTheNextSaveAndNoOtherFileDoes) {
  RecordStore store;
  Fill(store, "new", 9, 20);
  OldFiles();
  // Names only a user gives, or that cannot be told from one.
  const QStringList others = {"list0.rdf.backup", "list0.rdf.AbCd12", "notes.staged-abcdef",
                              "list0.rdf.staged-abc", "list12.rdf.staged-abcdef", "list0.rdf.unread"};
  for (const QString& name : others) Put(name, "the user's");
  auto strays = [&] {
    QStringList names = QDir(dir.path()).entryList(QDir::Files);
    names.removeIf([&](const QString& name) {
      return IsListFileName(name) || name == "Brovik_Studio.INI" || others.contains(name);
    });
    return names;
  };
  ASSERT_TRUE(KilledAtStep(store, 0));
  EXPECT_EQ(strays().size(), 24) << "every file was staged before the kill";
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(strays(), QStringList{});
  for (const QString& name : others) EXPECT_EQ(Bytes(name), "the user's") << name.toStdString();
}

TEST_F(Journal, AJournalNamingAnyOtherFileIsNotFollowed) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Put("notes.txt", "the user's");
  const QByteArray journals[] = {
      "commit journal 1\nremove notes.txt\nend\n",
      "commit journal 1\nremove ../list0.rdf\nend\n",
      "commit journal 1\nrename notes.txt list0.rdf\nend\n",
      "commit journal 1\nremove list0.rdf\n",  // cut short
  };
  for (const QByteArray& journal : journals) {
    SCOPED_TRACE(journal.toStdString());
    Put("lists.journal", journal);
    EXPECT_EQ(ReadListFile(Path("list0.rdf")).size(), 1);
    EXPECT_EQ(RecordStore::FinishStoppedSave(), StoppedSave::None);
    RecordStore::RemoveSaveLeftovers();
    EXPECT_FALSE(Exists("lists.journal"));
    EXPECT_EQ(Bytes("list0.rdf"), "07:3008:00*%*shm11mine*%*\r\n");
    EXPECT_EQ(Bytes("notes.txt"), "the user's");
  }
}

}  // namespace
