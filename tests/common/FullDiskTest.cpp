// Every writer of the suite on a disk that takes no more: the write fails after its file was
// opened, and every file stays as it was, byte for byte, with nothing left beside it. Run once
// under a file size limit and once on a small tmpfs filled to the brim (where the test may mount).
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "common/INIFunctions.h"
#include "editor/Exchange.h"
#include "platform/atomicfile.h"
#include "platform/autostart.h"
#include "platform/commitjournal.h"
#include "platform/paths.h"
#include "records/ListFile.h"
#include "records/RecordStore.h"
#include "scheduler/Message.h"
#include "tests/support/Harness.h"

namespace {

enum class FullDisk { SizeLimit, FilledTmpfs };

// Used both by PrintTo and by the name generator of the instantiation, so each run and each
// failure message carries FileSizeLimit or FilledTmpfs.
const char* Name(FullDisk disk) { return disk == FullDisk::SizeLimit ? "FileSizeLimit" : "FilledTmpfs"; }
// GoogleTest finds this overload by argument lookup and prints the parameter by its name in
// failure messages instead of as raw bytes.
void PrintTo(FullDisk disk, std::ostream* out) { *out << Name(disk); }

// A file that cannot be opened reads as empty. Files() lists only paths that exist, so a missing
// file still shows up in the comparison of keys.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing ASSERT here returns from Put alone, not from the test that called it, and that test
// goes on.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Settings of a little less than a page, so that any longer file needs room the full disk lacks.
QByteArray OldSettings() {
  QByteArray text = "[Settings]\r\nDIS=1\r\nediset=0\r\n";
  // The loop stops at the first size of 3900 or more. The header takes 29 bytes and each added
  // line takes 12 to 14, so the file ends between 3900 and 3913 bytes.
  for (int i = 0; text.size() < 3900; ++i) text += "key" + QByteArray::number(i) + "=value\r\n";
  return text;
}

// Every entry is set, so the export and the import plan take each kind of list.
records::KindSet AllKinds() {
  records::KindSet all;
  all.fill(true);
  return all;
}

// The kind number sits inside the record, so each kind's file holds different bytes and a file
// written with another kind's content fails the comparison.
QByteArray SomeRecords(int kind) {
  return "10:0010:00*%*shm00kind " + QByteArray::number(kind) + " as it was*%*\r\n";
}

// One case of the test. prepare, when set, runs while there is room and before the snapshot of
// files; write runs on the full disk.
struct Writer {
  const char* name;
  std::function<void(const QString& folder)> prepare;  // the files as they were, on a disk with room
  std::function<bool(const QString& folder)> write;    // true when it claims to have written
};

// Every write carries a payload of 300 characters, more than the room left. The cases run in order
// in one folder, so each starts from the files the cases before it left, beginning with the
// settings file from SetUp.
const Writer kWriters[] = {
    {"the settings file, one key", {}, [](const QString&) { return WriteIni("textbh", QString(300, 'x')); }},
    {"the settings file, every key of a save at once", {},
     [](const QString&) { return WriteIniAll({{"lpo", "15"}, {"textbm", QString(300, 'y')}, {"ediset", "1"}}); }},
    {"the settings file with a second name (written in place)",
     [](const QString& folder) {
       // A hard link to the settings file. Both names are in the snapshot and must keep their
       // bytes, and the link stays for every later case.
       ASSERT_EQ(::link(QFile::encodeName(SettingsFile).constData(),
                        QFile::encodeName(folder + "/settings-kept.INI").constData()),
                 0);
     },
     [](const QString&) { return WriteIni("textbh", QString(300, 'x')); }},
    {"the message line", [](const QString& folder) { Put(folder + "/m.rdf", "09:00*%*an old message\r\n"); },
     [](const QString& folder) {
       scheduler::MessageSettings s;
       // Replaces the old line that prepare put there with one whose text is 300 characters long.
       return scheduler::WriteMessageFile(folder, scheduler::MessageLineFields(s, "10:00", 1665, QString(300, 'm')));
     }},
    {"the autostart entry",
     [](const QString& folder) {
       // The first entry is written while there is room, so there is an entry to keep.
       // XDG_CONFIG_HOME has pointed into the folder since SetUp.
       ASSERT_EQ(platform::WriteAutostartEntry("Tavrino", folder + "/Tavrino").stage, platform::AutostartResult::Ok);
     },
     [](const QString& folder) {
       const auto result = platform::WriteAutostartEntry("Tavrino", folder + "/" + QString(300, 'T'));
       // The failure must be reported at the writing of the entry. EFBIG is the error of a write
       // past the file size limit and ENOSPC that of a full file system, one for each parameter.
       EXPECT_EQ(result.stage, platform::AutostartResult::WritingEntry);
       EXPECT_TRUE(result.code == EFBIG || result.code == ENOSPC) << result.code;
       return result.stage == platform::AutostartResult::Ok;
     }},
    {"a list file",
     [](const QString&) { Put(records::ListFilePath(8, records::ListVariant::Action), SomeRecords(8)); },
     [](const QString&) {
       // Overwrites the list file that prepare filled with SomeRecords(8) with a longer one.
       return records::WriteListFile(records::ListFilePath(8, records::ListVariant::Action),
                                     QByteArray(300, 'r') + "*%*shm00x*%*\r\n");
     }},
    {"the Editor's save of the lists",
     [](const QString&) {
       // Every kind gets a list file before the store loads them.
       for (int kind = 0; kind < records::kKindCount; ++kind)
         Put(records::ListFilePath(kind, records::ListVariant::Action), SomeRecords(kind));
     },
     [](const QString&) {
       records::RecordStore store;
       store.LoadLists(0);
       // A row with a 300-character field makes the saved lists longer than the ones loaded.
       store.InsertRow(0, {"", "11:0011:00", "", "shm00" + QString(300, 'n')});
       return store.SaveLists(0);
     }},
    {"an export",
     [](const QString&) {},
     [](const QString& folder) {
       editor::Snapshots snapshots;
       // Each kind's snapshot is its SomeRecords line plus 300 blanks. Since the keys must match,
       // no file of the export may remain.
       for (int kind = 0; kind < records::kKindCount; ++kind)
         snapshots[kind] = SomeRecords(kind) + QByteArray(300, ' ');
       return editor::ExportLists(folder + "/export", AllKinds(), snapshots).status == editor::ExportStatus::Done;
     }},
    {"an import's copy of the exchange files",
     [](const QString& folder) {
       // The exchange folder and its files stay for the later cases and are part of every later
       // snapshot.
       ASSERT_TRUE(QDir(folder).mkdir("exchange"));
       for (int kind = 0; kind < records::kKindCount; ++kind)
         Put(records::ListFilePath(folder + "/exchange", kind, records::ListVariant::Exchange),
             "10:0010:00*%*shm00" + QByteArray(300, 'i') + "*%*\r\n");
     },
     [](const QString& folder) {
       records::RecordStore store;
       const records::ImportPlan plan = store.PlanImport(folder + "/exchange", AllKinds());
       // With nothing taken, the copy would have nothing to write and the case would pass without
       // testing the full disk.
       EXPECT_TRUE(plan.AnyTaken());
       return !editor::AnyKind(store.CopyExchangeFiles(plan).failed);
     }},
    {"the journal of a save",
     [](const QString&) {},
     [](const QString& folder) {
       platform::CommitPlan plan;
       // One rename per kind, from a staged name to the list's own name. The journal file must not
       // be left behind.
       for (int kind = 0; kind < records::kKindCount; ++kind)
         plan.renames.append({records::ListFileName(kind, records::ListVariant::Action) + ".staged-abcdef",
                              records::ListFileName(kind, records::ListVariant::Action)});
       return platform::WriteJournal(records::SaveJournalPath(folder), plan);
     }},
};

// One instance per parameter, and the whole list of writers runs in that instance.
class EveryWriterOnAFullDisk : public ::testing::TestWithParam<FullDisk> {
 protected:
  void SetUp() override {
    // The tmpfs is mounted over this folder, so its path stays the same for every later step.
    ASSERT_TRUE(dir.isValid());
    folder = dir.path();
    // MS_REC | MS_PRIVATE on / keeps the mount made in the new namespace from spreading to the
    // parent's. Any failing step, such as a lack of rights to mount, skips the test instead of
    // failing it.
    if (GetParam() == FullDisk::FilledTmpfs) {
      // A mount of this test process alone: the machine's other processes never see it.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here: " << std::strerror(errno);
      // Tells TearDown there is a mount to take down.
      mounted = true;
    }
    platform::SetProgramFolder(folder);
    // Takes its path from the program folder, so this call must follow SetProgramFolder, and Put
    // must follow it in turn.
    common::SetSettingsFileFromProgramFolder();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + "/config"));
    Put(SettingsFile, OldSettings());
  }

  void TearDown() override {
    qunsetenv("XDG_CONFIG_HOME");
    // MNT_DETACH takes the mount away even while files on it are still open. The temporary folder
    // beneath is then removed by dir.
    if (mounted) ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
  }

  // From here on no write finds room.
  void FillTheDisk() {
    if (GetParam() == FullDisk::SizeLimit) {
      // The limit holds while this object lives; EmptyTheDisk ends it.
      limit = std::make_unique<harness::FileSizeLimit>(16);
      return;
    }
    QFile filler(folder + "/filler");
    // Unbuffered, each page reaches the file system at its own write, so the loop sees the first
    // refused page instead of a failure held back until close.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'f');
    // Stops at the first write that does not take a whole page.
    while (filler.write(page) == page.size()) {
    }
  }

  void EmptyTheDisk() {
    // Both steps run for either parameter: without a limit, reset does nothing, and without a
    // filler, the removal just fails.
    limit.reset();
    QFile::remove(folder + "/filler");
  }

  // Every file under the folder with its bytes.
  QMap<QString, QByteArray> Files() const {
    QMap<QString, QByteArray> files;
    // Hidden and System take in dot files and special files too. Keys keep their leading slash, as
    // in "/settings-kept.INI".
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The lists' lock is an empty file that only stands for the lock the kernel holds.
      if (path != folder + "/filler" && path != records::ListsLockPath(folder))
        files[path.mid(folder.size())] = Bytes(path);
    }
    return files;
  }

  QTemporaryDir dir;
  QString folder;
  bool mounted = false;
  // Null except between FillTheDisk and EmptyTheDisk.
  std::unique_ptr<harness::FileSizeLimit> limit;
};

TEST_P(EveryWriterOnAFullDisk, FailsAndLeavesEveryFileAsItWas) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    // The order matters: prepare needs room, the snapshot reads with room, and room comes back
    // before the files are read again and before the next case prepares.
    if (writer.prepare) writer.prepare(folder);
    const QMap<QString, QByteArray> before = Files();
    FillTheDisk();
    const bool written = writer.write(folder);
    EmptyTheDisk();
    // EXPECT rather than ASSERT, so one failing writer does not hide the ones after it.
    EXPECT_FALSE(written) << "a write the disk had no room for is no write";
    const QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(after.keys(), before.keys()) << "no file more, none less";
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, EveryWriterOnAFullDisk,
                         ::testing::Values(FullDisk::SizeLimit, FullDisk::FilledTmpfs),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
