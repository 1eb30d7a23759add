// The Editor's record lists: loading, the editing steps, limits and saving.
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <functional>
#include <sys/stat.h>

#include "StoreFixture.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

// Builds list-file bytes with JoinList straight from the pairs, so a test can store keys and
// fields that InsertRow would refuse.
QByteArray Records(const QList<std::pair<QString, QString>>& pairs) {
  QList<RawRecord> raw;
  for (const auto& [k, f] : pairs) raw.append({k, f});
  return JoinList(raw);
}

// n Everyday records with distinct, valid keys in ascending order.
QByteArray ManyEveryday(int n) {
  // The hour is i / 60 % 24 and the minute i % 60, so i = 75 gives 01:15; keys stay distinct and
  // ascending for up to 1440 records, and the second time is always 23:59.
  QList<RawRecord> raw;
  for (int i = 0; i < n; ++i)
    raw.append({*MakeActionKey(Everyday, {i / 60 % 24, i % 60, 23, 59}), MakeActionField("m" + QString::number(i))});
  return JoinList(raw);
}

using Load = StoreFolder;

// A failed ASSERT here only returns from this helper, so the calling test goes on and reports its
// own checks too.
void Add(RecordStore& store, int kind, const QString& key, const QString& text) {
  ASSERT_EQ(store.InsertRow(kind, {"", key, "", MakeActionField(text)}), StoreStatus::Ok);
}

TEST_F(Load, ReadsOwnFilesSkippingForeignFieldsAndSorting) {
  // "run11x" is a foreign field, skipped at load but still counted in the numbering: the 07:30
  // record is third in the file, so its number is "3".
  Put("list0.rdf", Records({{"12:0012:00", "shm11Lunch"}, {"09:0009:00", "run11x"}, {"07:3008:00", "shm11Call"}}));
  RecordStore store;
  int shown = 0;
  store.hooks.ShowWeeklyList = [&] { ++shown; };
  // Set away from 0 to show that a load puts it back to 0 and shows the weekly list exactly once.
  store.CurrentKind = 5;
  const auto result = store.LoadLists(0);
  EXPECT_FALSE(result.AnyRefused());
  EXPECT_EQ(store.KindCount(0), 2);
  EXPECT_EQ(Keys(store, 0), (QStringList{"07:3008:00", "12:0012:00"}));
  EXPECT_EQ(store.List[0][0].number, "3");  // the record's place in the file, skipped ones counted
  EXPECT_EQ(store.List[0][1].number, "1");
  EXPECT_EQ(Marks(store, 0), (QList<int>{MarkOwnFile, MarkOwnFile}));
  EXPECT_EQ(store.KindKeys(0, 1), "07:3008:00");
  EXPECT_EQ(store.KindKeys(0, 2), "12:0012:00");
  EXPECT_EQ(store.KindKeys(0, 3), "");
  EXPECT_EQ(store.CurrentKind, 0);
  EXPECT_EQ(shown, 1);
  for (int kind = 1; kind < kKindCount; ++kind) EXPECT_EQ(store.KindCount(kind), 0);
}

TEST_F(Load, PastSpecialDaysFollowOldrec) {
  const QByteArray file = Records({{"20240609073008:00", "shm11ninth"},
                                   {"20240610073008:00", "shm11tenth"},
                                   {"20240611073008:00", "shm11eleventh"}});
  // Each pair is an oldrec setting and the rows kept in kind 8: with the clock pinned on the
  // tenth, "1", "?" and "abc" drop the ninth and keep two rows, while "0" and "2" keep all three.
  const std::pair<const char*, int> cases[] = {{"1", 2}, {"0", 3}, {"?", 2}, {"abc", 2}, {"2", 3}};
  for (const auto& [oldrec, rows] : cases) {
    SCOPED_TRACE(oldrec);
    // Written again on every pass because the save at the end of the previous pass replaced it.
    Put("list8.rdf", file);
    WriteIni("oldrec", oldrec);
    RecordStore store;
    store.LoadLists(0);
    EXPECT_EQ(store.KindCount(8), rows);
    EXPECT_EQ(store.KindKeys(8, 1), rows == 2 ? "20240610073008:00" : "20240609073008:00");
    ASSERT_TRUE(store.SaveLists(0));
    EXPECT_EQ(SplitList(Bytes("list8.rdf")).size(), rows);
    // The reminder file keeps the date and the second time of each key: "20240610073008:00" gives
    // "202406100800".
    EXPECT_EQ(Bytes("list8r.rdf"), rows == 2 ? "202406100800*%*11tenth*%*202406110800*%*11eleventh*%*\r\n"
                                             : "202406090800*%*11ninth*%*202406100800*%*11tenth*%*"
                                               "202406110800*%*11eleventh*%*\r\n");
  }
}

TEST_F(Load, DamagedRecordsAreCountedAndTheirFileOutlivesTheSave) {
  // The ways a record goes wrong: a key too short, letters, a trailing blank, a key too long, two
  // records joined by a line break, a day the Editor would not accept, a field that is no message.
  const QByteArray everyday =
      Records({{"07:30", "shm11short"}, {"ab:cd08:00", "shm11letters"}, {"  07:3008:00", "shm11good"},
               {"07:3008:00 ", "shm11trailing blank"}, {"07:3008:00x", "shm11long"},
               {"\r\n09:0009:00", "shm11joined"}, {"10:0010:00", "run11foreign"}});
  // The rule pairs no field with "trailer".
  const QByteArray eachYear =
      Records({{"0232073008:00", "shm11thirty-second of February"}, {"0315073008:00", "shm11ok"}}).chopped(2) +
      "trailer*%*";
  // Only the second record loads: day 29 with offset 00 is rejected as a mismatch, while 27 with
  // 03 is kept.
  const QByteArray lastDay = Records({{"29073008:0000", "shm11mismatch"}, {"27073008:0003", "shm11ok"}});
  Put("list0.rdf", everyday);
  Put("list9.rdf", eachYear);
  Put("list11.rdf", lastDay);
  // An older copy already holds the plain .unread name, so the copy of this load has to go to
  // .unread2 and leave that one untouched.
  Put("list0.rdf.unread", "an earlier copy of other bytes");
  RecordStore store;
  const LoadResult loaded = store.LoadLists(0);
  EXPECT_EQ(Keys(store, 0), QStringList{"07:3008:00"});
  EXPECT_EQ(Keys(store, 9), QStringList{"0315073008:00"});
  EXPECT_EQ(Keys(store, 11), QStringList{"27073008:0003"});
  // Kind 0 rejects six of its seven records, the foreign field among them; kind 9 rejects the
  // impossible day and the unpaired "trailer"; kind 11 rejects the mismatch.
  EXPECT_EQ(loaded.rejected, (std::array<int, kKindCount>{6, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}));
  EXPECT_TRUE(loaded.AnyRejected());

  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(Bytes("list0.rdf"), "07:3008:00*%*shm11good*%*\r\n");
  EXPECT_EQ(Bytes("list0.rdf.unread"), "an earlier copy of other bytes");
  EXPECT_EQ(Bytes("list0.rdf.unread2"), everyday);
  EXPECT_EQ(Bytes("list9.rdf.unread"), eachYear);
  EXPECT_EQ(Bytes("list11.rdf.unread"), lastDay);
  // Four files: the older copy plus one copy for each kind that rejected something; kinds that
  // loaded cleanly get none.
  EXPECT_EQ(QDir(dir.path()).entryList({"list*.unread*"}, QDir::Files).size(), 4) << "no copy of a whole file";

  // The copy made, a second save of the same load makes none again.
  ASSERT_TRUE(store.SaveLists(0));
  // The copy belongs to the load, so a repeated save of the same load adds no further copy.
  EXPECT_FALSE(Exists("list0.rdf.unread3"));
}

TEST_F(Load, NoiseNeverCrashes) {
  // Seed 11 makes the same megabyte of noise on every run; the 3000 "*%*sh" pieces give the
  // splitter many record boundaries to find.
  QRandomGenerator random(11);
  QByteArray noise(1 << 20, '\0');
  for (auto& b : noise) b = char(random.bounded(256));
  for (int i = 0; i < 3000; ++i) noise.replace(random.bounded(noise.size() - 5), 5, "*%*sh");
  Put("list8.rdf", noise);
  RecordStore store;
  const LoadResult loaded = store.LoadLists(0);
  int unpaired = 0;
  // Every piece SplitList finds, paired or not, ends either loaded or counted as rejected, and
  // each loaded key must parse for kind 8.
  EXPECT_EQ(loaded.rejected[8] + store.KindCount(8), SplitList(noise, &unpaired).size() + unpaired);
  for (const auto& row : store.List[8]) EXPECT_TRUE(ParseActionKey(8, row.key));
  ASSERT_TRUE(store.SaveLists(0));
  // Because records were rejected, the save keeps the whole noise file byte for byte as the
  // .unread copy.
  EXPECT_EQ(Bytes("list8.rdf.unread"), noise);
}

TEST_F(Load, TakesEveryRecordOfItsOwnFilesAndRefusesMoreOnlyWhenAdding) {
  Put("list0.rdf", ManyEveryday(600));
  Put("list1.rdf", ManyEveryday(1200));
  RecordStore store;
  const auto result = store.LoadLists(0);
  EXPECT_EQ(store.KindCount(0), 600);
  EXPECT_EQ(store.KindCount(1), 1200) << "a save must not drop records it could not show";
  EXPECT_FALSE(result.AnyRefused());
  // 1200 loaded with 200 counted over means kind 1 holds at most 1000; kind 0's 600 counts nothing
  // over.
  EXPECT_EQ(result.overFull, (std::array<int, kKindCount>{0, 200}));
  int at = 0;
  // Loading past the limit is allowed so a save drops nothing, but adding one more row is refused
  // with KindFull.
  EXPECT_EQ(store.InsertRow(1, {"", "00:0000:00", "", "shm11x"}, &at), StoreStatus::KindFull);
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(SplitList(Bytes("list1.rdf")).size(), 1200);
}

TEST_F(Load, ReportsAFileThatCannotBeRead) {
  QDir(dir.path()).mkdir("list4.rdf");  // exists, but is no file
  RecordStore store;
  const auto result = store.LoadLists(0);
  EXPECT_TRUE(result.unreadable[4]);
  EXPECT_TRUE(result.AnyUnreadable());
}

TEST_F(Load, ASaveLeavesAnUnreadableKindAloneAndRefusesToReplaceIt) {
  QDir(dir.path()).mkdir("list4.rdf");
  RecordStore store;
  store.LoadLists(0);
  // SaveLists(1) only builds snapshots, as ExportSnapshotWritesNothing shows, and the unread kind
  // gets none.
  ASSERT_TRUE(store.SaveLists(1));
  EXPECT_FALSE(store.Snapshot(4));
  // An unread kind blocks nothing while it holds no rows; once a row is added, KindBlockingSave
  // names it and the save is refused, so the unread file is never replaced.
  EXPECT_EQ(store.KindBlockingSave(), -1);
  ASSERT_EQ(store.InsertRow(4, {"", "07:3008:00", "", "shm11x"}), StoreStatus::Ok);
  EXPECT_EQ(store.KindBlockingSave(), 4);
  EXPECT_FALSE(store.SaveLists(0));
  EXPECT_TRUE(QFileInfo(dir.filePath("list4.rdf")).isDir());
  // Removing its only row (rows count from 1) frees the save again.
  store.RemoveRow(4, 1);
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_TRUE(QFileInfo(dir.filePath("list4.rdf")).isDir()) << "never written or removed";
}

// A list file that is a pipe or leads to a device is reported at once, read for nothing and never
// replaced; while a reminder file is one, no save can be made and it stays as it is.
TEST_F(Load, AListFileThatIsAPipeOrADeviceIsReportedAndNeverReplaced) {
  // mkfifo makes a named pipe; the second maker links the name to /dev/zero, which would give
  // endless bytes if read.
  const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0644) == 0; };
  const auto zero = [](const QString& path) { return QFile::link("/dev/zero", path); };
  const std::pair<const char*, std::function<bool(const QString&)>> cases[] = {
      {"list4.rdf", fifo}, {"list4.rdf", zero}, {"list4r.rdf", fifo}, {"list4r.rdf", zero}};
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Each case gets its own folder and settings, since a pipe or link left by one case would
    // change the next.
    QTemporaryDir folder;
    platform::SetProgramFolder(folder.path());
    common::SetSettingsFileFromProgramFolder();
    WriteIni("DIS", "1");
    const QString path = folder.filePath(name);
    ASSERT_TRUE(make(path));
    const QFileInfo before(path);
    RecordStore store;
    const auto loaded = store.LoadLists(0);
    const bool actionFile = QString(name) == "list4.rdf";
    // Only an action file is reported unreadable at load; a reminder file of either sort shows up
    // only when the save refuses to replace it.
    EXPECT_EQ(loaded.unreadable[4], actionFile);
    Add(store, 0, "12:0012:00", "Lunch");
    // An unread kind is left out of the save; a reminder file no save may replace stops it whole.
    EXPECT_EQ(store.SaveLists(0), actionFile);
    // list0.rdf appears only when the save went through, so a refused save writes no list file at
    // all.
    EXPECT_EQ(QFileInfo::exists(folder.filePath("list0.rdf")), actionFile);
    const QFileInfo after(path);
    // Whatever the outcome, the path stays a pipe or a link and never becomes a regular file.
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_FALSE(after.isFile());
  }
}

TEST(RecordStoreEditing, InsertKeepsKeyOrderAndRefusesBadInput) {
  RecordStore store;
  int at = 0;
  // The second "07:3008:00" goes after the equal key already there, so at, counted from 1, ends at
  // 2.
  for (const char* key : {"12:0012:00", "07:3008:00", "09:0009:00", "07:3008:00"})
    ASSERT_EQ(store.InsertRow(0, {"", key, "", "shm11x"}, &at), StoreStatus::Ok);
  EXPECT_EQ(at, 2);  // after the equal key already there
  EXPECT_EQ(store.KindKeys(0, 1), "07:3008:00");
  EXPECT_EQ(store.KindKeys(0, 3), "09:0009:00");
  EXPECT_EQ(store.KindKeys(0, 4), "12:0012:00");
  // FindKey counts rows from 1 and gives 0 for a key that is absent.
  EXPECT_EQ(store.FindKey(0, "09:0009:00"), 3);
  EXPECT_EQ(store.FindKey(0, "10:0010:00"), 0);
  EXPECT_EQ(store.RemoveRow(0, 3), StoreStatus::Ok);
  // After one removal three rows are left, so row 4 is out of range, as is row 0.
  EXPECT_EQ(store.RemoveRow(0, 4), StoreStatus::BadRow);
  EXPECT_EQ(store.RemoveRow(0, 0), StoreStatus::BadRow);
  // Renumber rewrites each row's number as its place, so the third row reads "3" after the
  // removal.
  store.Renumber(0);
  EXPECT_EQ(store.List[0][2].number, "3");
  EXPECT_EQ(store.KindCount(0), 3);
  // A one-digit hour is a bad key and kind 12 is out of range; the read helpers give 0 and "" for
  // bad kinds instead of failing.
  EXPECT_EQ(store.InsertRow(0, {"", "7:3008:00", "", "shm11x"}), StoreStatus::BadKey);
  EXPECT_EQ(store.InsertRow(12, {"", "07:3008:00", "", "shm11x"}), StoreStatus::BadKind);
  EXPECT_EQ(store.KindCount(12), 0);
  EXPECT_EQ(store.KindKeys(-1, 1), "");
}

using Save = StoreFolder;

TEST_F(Save, WritesEveryKindDeduplicatedAndRemovesEmptyKinds) {
  for (const char* name : {"list5.rdf", "list5r.rdf", "list5t.rdf"}) Put(name, "old*%*shm11old*%*\r\n");
  RecordStore store;
  Add(store, 0, "12:0012:00", "Lunch");
  Add(store, 0, "07:3008:00", "Call home");
  // Both rows stay in the action file, but their reminder keys are both "08:00" with the same
  // text, so the reminder file keeps one.
  Add(store, 0, "07:4508:00", "Call home");  // same reminder as 07:30
  Add(store, 0, "12:0012:00", "Lunch");       // equal row
  Add(store, 1, "06:0006:00", "Line one\r\nLine two");
  Add(store, 8, "20240315073008:00", "Special");
  Add(store, 9, "0315073008:00", "Yearly");
  Add(store, 10, "15073008:00", "Monthly");
  Add(store, 11, "27073008:0003", "Near the end");
  ASSERT_TRUE(store.SaveLists(0));

  EXPECT_EQ(Bytes("list0.rdf"),
            "07:3008:00*%*shm11Call home*%*07:4508:00*%*shm11Call home*%*12:0012:00*%*shm11Lunch*%*\r\n");
  EXPECT_EQ(Bytes("list0r.rdf"), "08:00*%*11Call home*%*12:00*%*11Lunch*%*\r\n");
  EXPECT_EQ(Bytes("list1.rdf"), "06:0006:00*%*shm11Line one\r\nLine two*%*\r\n");
  EXPECT_EQ(Bytes("list1r.rdf"), "06:00*%*11Line one\r\nLine two*%*\r\n");
  EXPECT_EQ(Bytes("list8r.rdf"), "202403150800*%*11Special*%*\r\n");
  EXPECT_EQ(Bytes("list9r.rdf"), "03150800*%*11Yearly*%*\r\n");
  EXPECT_EQ(Bytes("list10r.rdf"), "150800*%*11Monthly*%*\r\n");
  // Kind 11's reminder key is offset then time: "27073008:0003" gives "030800", while kind 10's
  // "15073008:00" gives "150800".
  EXPECT_EQ(Bytes("list11r.rdf"), "030800*%*11Near the end*%*\r\n");
  // Kinds with no rows have their action, reminder and snapshot files removed, the list5 files put
  // there at the start among them.
  for (int kind : {2, 3, 4, 5, 6, 7})
    for (auto v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot})
      EXPECT_FALSE(Exists(ListFileName(kind, v))) << ListFileName(kind, v).toStdString();
  // A real save sets ediset to "2" and ListsSaved to "y".
  EXPECT_EQ(ReadIni("ediset"), "2");
  EXPECT_EQ(store.ListsSaved, "y");
}

TEST_F(Save, AllEmptyLeavesNoListFile) {
  // Even the snapshot files of every kind are removed when all kinds are empty.
  for (int kind = 0; kind < kKindCount; ++kind) Put(ListFileName(kind, ListVariant::Snapshot), "*%*\r\n");
  RecordStore store;
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(QDir(dir.path()).entryList({"*.rdf"}, QDir::Files), QStringList{});
  EXPECT_EQ(ReadIni("ediset"), "2");
}

TEST_F(Save, StepsRunInOrderAndTheSignalComesLast) {
  RecordStore store;
  Add(store, 3, "07:3008:00", "x");
  QStringList steps;
  QList<int> progress;
  // AddPositions runs first, before list3.rdf exists; its setting is held back and written only
  // together with ediset.
  store.hooks.AddPositions = [&](SettingsChanges& changes) {
    steps << "positions:" + QString::number(Exists("list3.rdf"));
    changes.Set("lpo", "120");
  };
  store.hooks.DisableWindow = [&] { steps << "disable"; };
  store.hooks.Progress = [&](int value) {
    progress << value;
    if (value == 100) steps << "100:" + ReadIni("ediset") + ":" + QString::number(Exists("list11r.rdf"));
  };
  store.hooks.UnloadWindow = [&] { steps << "unload:" + ReadIni("ediset") + ":" + ReadIni("lpo"); };
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(progress, (QList<int>{0, 0, 10, 20, 30, 40, 50, 60, 70, 90, 95, 100}));
  // The position goes with the change signal, in one write.
  EXPECT_EQ(steps, (QStringList{"positions:0", "disable", "100:0:0", "unload:2:120"}));
  EXPECT_EQ(Bytes("list3r.rdf"), "08:00*%*11x*%*\r\n");
}

TEST_F(Save, ExportSnapshotWritesNothing) {
  Put("list2.rdf", "kept*%*shm11kept*%*\r\n");
  RecordStore store;
  Add(store, 0, "07:3008:00", "x");
  Add(store, 0, "07:3008:00", "x");
  bool disabled = false, unloaded = false;
  store.hooks.DisableWindow = [&] { disabled = true; };
  store.hooks.UnloadWindow = [&] { unloaded = true; };
  // Mode 1 only builds the snapshots: kind 0's equal rows come out once and an empty kind gives
  // "*%*\r\n", while no file, setting or window hook is touched; ListsSaved still reads "y".
  ASSERT_TRUE(store.SaveLists(1));
  EXPECT_EQ(store.Snapshot(0), "07:3008:00*%*shm11x*%*\r\n");
  EXPECT_EQ(store.Snapshot(2), "*%*\r\n");
  EXPECT_FALSE(Exists("list0t.rdf") || Exists("list2t.rdf"));
  EXPECT_EQ(Bytes("list2.rdf"), "kept*%*shm11kept*%*\r\n");
  EXPECT_FALSE(Exists("list0.rdf"));
  EXPECT_FALSE(Exists("list0r.rdf"));
  EXPECT_EQ(ReadIni("ediset"), "0");
  EXPECT_FALSE(disabled || unloaded);
  EXPECT_EQ(store.ListsSaved, "y");
}

TEST_F(Save, AFileThatCannotBeWrittenFailsTheSaveAndChangesNoFile) {
  // A folder in the way of one file stands for a full disk or a locked file.
  for (const char* blocked : {"list3.rdf", "list5r.rdf", "list11r.rdf"}) {
    SCOPED_TRACE(blocked);
    // Every list file is cleared first because the previous pass left its own.
    for (const QString& name : QDir(dir.path()).entryList({"list*"}, QDir::Files)) QFile::remove(Path(name));
    RecordStore old;
    for (int kind : {0, 3, 5}) Add(old, kind, "07:3008:00", "old");
    ASSERT_TRUE(old.SaveLists(0));
    QFile::remove(Path(blocked));
    // The blocked name becomes a folder only after a good save, so each pass starts from real old
    // files with exactly one of them unwritable.
    ASSERT_TRUE(QDir(dir.path()).mkdir(blocked));
    WriteIni("ediset", "0");
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) before[name] = Bytes(name);

    RecordStore store;
    for (int kind : {0, 1, 3, 5, 11}) Add(store, kind, kind == 11 ? "27090009:0003" : "09:0009:00", "new");
    bool unloaded = false;
    store.hooks.UnloadWindow = [&] { unloaded = true; };
    // The save fails as a whole: ediset stays "0", ListsSaved reads "n", the window is not
    // unloaded and the store keeps its rows.
    EXPECT_FALSE(store.SaveLists(0));
    EXPECT_EQ(ReadIni("ediset"), "0");
    EXPECT_EQ(store.ListsSaved, "n");
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(store.KindCount(0), 1);
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) after[name] = Bytes(name);
    // The settings file is left out because only list files are compared byte for byte.
    after.remove("Brovik_Studio.INI");
    before.remove("Brovik_Studio.INI");
    EXPECT_EQ(after, before) << "every list file as it was, and no half-written one beside it";
    QDir(dir.path()).rmdir(blocked);
  }
}

TEST_F(Save, SaveThenLoadGivesTheSameRows) {
  RecordStore store;
  // Non-ASCII text and a line break inside a field have to survive the save and the next load
  // unchanged.
  Add(store, 0, "07:3008:00", QString::fromUtf8("Grüße à café\r\nœuvre"));
  Add(store, 8, "20240701073008:00", "July");
  Add(store, 11, "20073008:0010", "ten before");
  ASSERT_TRUE(store.SaveLists(0));
  RecordStore again;
  again.LoadLists(0);
  for (int kind : {0, 8, 11}) {
    ASSERT_EQ(again.KindCount(kind), 1);
    EXPECT_EQ(again.List[kind][0].key, store.List[kind][0].key);
    EXPECT_EQ(again.List[kind][0].field, store.List[kind][0].field);
  }
}

}  // namespace
