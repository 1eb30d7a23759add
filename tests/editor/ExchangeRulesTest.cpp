// The export folder name, the export copy and its clean-up, and the program folder test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>

#include "editor/Exchange.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace {

using records::KindSet;

// Each typed name is cleaned first and then judged; a refusal is given for the cleaned name, not
// the typed one.
TEST(ExportFolderName, CleaningAndRefusal) {
  struct Case {
    const char* typed;
    const char* cleaned;
    const char* refusal;  // "" when the name is taken
  };
  // Separators and the characters listed in the fourth case become blanks, runs of blanks collapse
  // and the ends are trimmed; a tab is kept and refused only afterwards.
  const Case cases[] = {
      {"a/b:c", "a b c", ""},
      {"  Work,Home  ", "Work Home", ""},
      {"../up", ".. up", ""},  // the separator is gone, so it names one folder inside the chosen one
      {"...", "...", ""},
      {"", "", "Please enter a folder name"},
      {"   ", "", "Please enter a folder name"},
      {"/", "", "Please enter a folder name"},
      {"<>|?*\"\\ ,", "", "Please enter a folder name"},
      {"..", "..", "\"..\" is not a name for a new folder. Please enter a folder name"},
      {" . ", ".", "\".\" is not a name for a new folder. Please enter a folder name"},
      {"a\tb", "a\tb", "The folder name holds characters that cannot be used. Please enter a folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString cleaned = editor::CleanFolderName(c.typed);
    EXPECT_EQ(cleaned, c.cleaned);
    EXPECT_EQ(editor::FolderNameRefusal(cleaned), c.refusal);
  }
}

// The exchange dialogs' messages name a kind as their boxes do; the main window's as its list does.
TEST(ExchangeMessages, NameTheKindsAsTheDialogsBoxesDo) {
  KindSet kinds{};
  kinds[8] = kinds[11] = true;
  EXPECT_EQ(editor::KindList(kinds).toStdString(), "\"Special day\", \"Each LastDay of month\"");
  // Counts of unread records per kind: Exchange names the file list11a.rdf with the dialogs' kind
  // name, while Action names list11.rdf with the main window's shorter name.
  std::array<int, records::kKindCount> unread{};
  unread[11] = 2;
  EXPECT_EQ(editor::UnreadRecordsList(unread, records::ListVariant::Exchange).toStdString(),
            "2 records of list11a.rdf (\"Each LastDay of month\")");
  EXPECT_EQ(editor::UnreadRecordsList(unread, records::ListVariant::Action).toStdString(),
            "2 records of list11.rdf (\"LD of month\")");
  // A plan with one refused record for kind 11 gives the same sentence the import question shows.
  records::ImportPlan plan;
  plan.refused[11] = 1;
  EXPECT_EQ(editor::LeftOutRecords(plan).toStdString(),
            "\"Each LastDay of month\": 1 record left out, as a list can hold at most 1000 records");
}

// A root parent does not give a doubled slash.
TEST(ExportFolderName, JoinedWithOneSeparator) {
  EXPECT_EQ(editor::ExportTarget("/home/me", "Lists"), "/home/me/Lists");
  EXPECT_EQ(editor::ExportTarget("/", "Lists"), "/Lists");
}

// Fixture with two temporary folders: `program` is registered as the program folder, and `parent`
// is where exports are made.
class ExportCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.isValid() && parent.isValid());
    platform::SetProgramFolder(program.path());
  }
  editor::Snapshots snapshots;  // as "Export Data" took them
  // Builds a KindSet with only the given kinds set.
  static KindSet Kinds(std::initializer_list<int> kinds) {
    KindSet set{};
    for (int k : kinds) set[k] = true;
    return set;
  }
  QTemporaryDir program, parent;
};

// A ticked kind without its snapshot: nothing half-done stays behind, and the same name works later.
TEST_F(ExportCopy, AFailedCopyLeavesNoFolderAndCanBeRetried) {
  // Kind 8 is ticked without a snapshot, so the copy fails, the folder being built is removed, and
  // the message names Special day.
  snapshots[1] = "07:3008:00*%*shm11Mon*%*\r\n";
  const QString target = parent.filePath("Out");
  editor::ExportResult result = editor::ExportLists(target, Kinds({1, 8}), snapshots);
  EXPECT_EQ(result.status, editor::ExportStatus::CopyFailed);
  EXPECT_EQ(result.failed, Kinds({8}));
  EXPECT_FALSE(QDir(target).exists());
  EXPECT_EQ(editor::ExportFailureText(target, result),
            "The records of \"Special day\" could not be copied into " + target + "!\nNothing was exported.");

  // A snapshot holding no record still counts; with it present, the same target name now exports.
  snapshots[8] = "*%*\r\n";
  result = editor::ExportLists(target, Kinds({1, 8}), snapshots);
  EXPECT_EQ(result.status, editor::ExportStatus::Done);
  EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"list1a.rdf", "list8a.rdf"}));
}

TEST_F(ExportCopy, AnEntryOfThatNameOrAMissingParentStopsBeforeAnythingIsWritten) {
  snapshots[1] = "*%*\r\n";
  QFile file(parent.filePath("AFile"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // A plain file under the target name counts as existing, just as a folder does.
  EXPECT_EQ(editor::ExportLists(parent.filePath("AFile"), Kinds({1}), snapshots).status,
            editor::ExportStatus::FolderExists);

  // ExportLists does not create missing parents: the target's parent does not exist, so creation
  // fails and "gone" is not made.
  const QString orphan = parent.filePath("gone/Out");
  const editor::ExportResult result = editor::ExportLists(orphan, Kinds({1}), snapshots);
  EXPECT_EQ(result.status, editor::ExportStatus::CreateFailed);
  EXPECT_FALSE(QDir(parent.filePath("gone")).exists());
  EXPECT_EQ(editor::ExportFailureText(orphan, result),
            "The folder " + orphan + " could not be created!\nPlease select another folder.");
}

TEST_F(ExportCopy, TheProgramFolderIsRecognisedHoweverItIsSpelled) {
  EXPECT_TRUE(editor::IsProgramFolder(program.path()));
  EXPECT_TRUE(editor::IsProgramFolder(program.path() + "/"));
  // A path through ".." back into the program folder is still recognised.
  EXPECT_TRUE(editor::IsProgramFolder(program.path() + "/../" + QDir(program.path()).dirName()));
  // A symbolic link to the program folder counts as the program folder; its parent does not.
  ASSERT_TRUE(QFile::link(program.path(), parent.filePath("link")));
  EXPECT_TRUE(editor::IsProgramFolder(parent.filePath("link")));
  EXPECT_FALSE(editor::IsProgramFolder(parent.path()));
}

// An export killed at any moment leaves in its folder only whole exchange files.
TEST_F(ExportCopy, AKilledExportLeavesNoShortFile) {
  QByteArray snapshot;
  // 5000 records of about a hundred bytes each make each file large enough that a kill can land in
  // the middle of writing it.
  for (int i = 0; i < 5000; ++i) snapshot += "07:3008:00*%*shm11" + QByteArray::number(i) + QByteArray(90, 'x') + "*%*";
  snapshot += "\r\n";
  KindSet all;
  all.fill(true);
  snapshots.fill(snapshot);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(editor::ExportLists(parent.filePath("whole"), all, snapshots).status, editor::ExportStatus::Done);
  // The measured time plus one microsecond bounds the random delays and keeps the bound above 1
  // even for a very fast export.
  const int exportMicroseconds = int(clock.nsecsElapsed() / 1000) + 1;
  // A fixed seed makes the kill moments the same on every run.
  QRandomGenerator random(7);
  for (int round = 0; round < 25; ++round) {
    const QString target = parent.filePath("cut" + QString::number(round));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      editor::ExportLists(target, all, snapshots);
      _exit(0);
    }
    // Delays up to twice the measured export time let some kills land before the export starts and
    // some after it ends.
    usleep(random.bounded(1, 2 * exportMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Killed before its folder took the chosen name: nothing under that name is acceptable.
    if (!QFileInfo::exists(target)) continue;
    // A folder under the chosen name must already hold a file for every kind, each the full size
    // of the snapshot.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), records::kKindCount)
        << "round " << round << ": no half-made folder under the chosen name";
    for (int kind = 0; kind < records::kKindCount; ++kind) {
      QFile file(records::ListFilePath(target, kind, records::ListVariant::Exchange));
      if (!file.open(QIODevice::ReadOnly)) continue;
      EXPECT_EQ(file.readAll().size(), snapshot.size()) << "round " << round << ": " << file.fileName().toStdString();
    }
  }
  // The next export to a name removes what a stopped one left beside it, and nothing else.
  auto leave = [&](const QString& folder, const QString& file) {
    ASSERT_TRUE(QDir(parent.path()).mkpath(folder));
    QFile f(parent.filePath(folder + "/" + file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // The test expects the leftover holding only notes.txt to stay, and the one holding an exchange
  // file to be removed by the next exports into this parent.
  leave("cut0.unfinished-keepit", "notes.txt");
  leave("cut1.unfinished-Ab12Cd", "list3a.rdf");
  for (int round = 0; round < 25; ++round) {
    const QString target = parent.filePath("cut" + QString::number(round));
    // Each target is removed first so the export is not refused as FolderExists.
    QDir(target).removeRecursively();
    ASSERT_EQ(editor::ExportLists(target, all, snapshots).status, editor::ExportStatus::Done);
  }
  EXPECT_EQ(QDir(parent.path()).entryList({"*.unfinished-*"}, QDir::Dirs), QStringList{"cut0.unfinished-keepit"});
}

// An export killed at its rename leaves its folder under a name of its own; the next export into
// that folder under any name, or the next start of an Editor, removes it, but never the folder an
// export of another Editor is still filling.
TEST_F(ExportCopy, WhatAKilledExportLeftGoesAtTheNextExportThereOrTheNextStart) {
  snapshots.fill("07:3008:00*%*shm11x*%*\r\n");
  const KindSet two = Kinds({1, 8});
  // The child's hook kills it just before its folder is renamed to the chosen name, so exactly one
  // *.unfinished-* folder is left under that name.
  auto killedAtRename = [&](const QString& name) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      editor::SetBeforeExportRename([] { raise(SIGKILL); });
      editor::ExportLists(parent.filePath(name), two, snapshots);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(QDir(parent.path()).entryList({name + ".unfinished-*"}, QDir::Dirs).size(), 1);
  };
  auto leftovers = [&] {
    return QDir(parent.path()).entryList({"*.unfinished-*"}, QDir::Dirs).join(' ').toStdString();
  };
  // Entries in the program folder, hidden and system ones included, where a killed export leaves
  // its note.
  auto notes = [&] { return QDir(program.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); };

  // Another Editor's export, still filling its folder.
  ASSERT_TRUE(QDir(parent.path()).mkdir("live.unfinished-Live12"));
  // Holding this folder plays another Editor's export that is still filling it, so no clean-up may
  // remove it.
  platform::FolderHold live;
  ASSERT_TRUE(live.Take(parent.filePath("live.unfinished-Live12")));

  killedAtRename("first");
  // Exporting into the same parent removes what the export of "first" left, but not the held
  // folder, and leaves no note in the program folder.
  ASSERT_EQ(editor::ExportLists(parent.filePath("second"), two, snapshots).status, editor::ExportStatus::Done);
  EXPECT_EQ(leftovers(), "live.unfinished-Live12");
  EXPECT_TRUE(notes().isEmpty()) << notes().join(' ').toStdString();

  killedAtRename("third");
  // The export killed at its rename leaves one note in the program folder.
  ASSERT_EQ(notes().size(), 1);
  // The note leads RemoveKilledExports to that export's leftover; "first" and "third" never got
  // their names, so "second" is the only finished export.
  editor::RemoveKilledExports(program.path());
  EXPECT_EQ(leftovers(), "live.unfinished-Live12");
  EXPECT_TRUE(notes().isEmpty()) << notes().join(' ').toStdString();
  EXPECT_EQ(QDir(parent.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(' ').toStdString(),
            "live.unfinished-Live12 second");

  live.Release();
  editor::RemoveKilledExports(program.path());  // a folder with no note is not this program folder's to look for
  EXPECT_EQ(leftovers(), "live.unfinished-Live12");
  // An export into the parent removes the released leftover, which no Editor holds any more.
  ASSERT_EQ(editor::ExportLists(parent.filePath("fourth"), two, snapshots).status, editor::ExportStatus::Done);
  EXPECT_EQ(leftovers(), "");
}

}  // namespace
