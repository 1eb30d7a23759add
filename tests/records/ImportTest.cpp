// Importing exchange files as Base or Annex: which files are merged, the source marks, and the clean-up.
#include <QTemporaryDir>

#include "StoreFixture.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

// Fixture that adds an export folder apart from the program folder StoreFolder provides: Offer
// places exchange files there, and Run copies the ticked ones into the program folder and merges
// them, in that order.
class Import : public StoreFolder {
 protected:
  void SetUp() override {
    StoreFolder::SetUp();
    // Every Offer writes into this folder, so a test stops here rather than run without it.
    ASSERT_TRUE(exportFolder.isValid());
  }
  // Writes bytes under the exchange-variant list name of a kind, the name CopyExchangeFiles looks
  // for in the folder it is given.
  void Offer(int kind, const QByteArray& bytes) const {
    QFile f(exportFolder.filePath(ListFileName(kind, ListVariant::Exchange)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The set is value-initialised, so only the listed kinds are true: Ticked({0, 5}) sets [0] and
  // [5] and leaves every other kind false.
  static KindSet Ticked(std::initializer_list<int> kinds) {
    KindSet set{};
    for (int k : kinds) set[k] = true;
    return set;
  }
  // What the import dialog and the merge do together.
  LoadResult Run(RecordStore& store, int annex, std::initializer_list<int> ticked) {
    // The mode is set before the copy; in these tests 1 merges as Annex (rows marked MarkAnnex)
    // and 0 as Base (MarkBase). The merge runs with no kind set and its LoadResult is returned.
    store.ImportAsAnnex = annex;
    store.CopyExchangeFiles(exportFolder.path(), Ticked(ticked));
    return store.TTeesstt();
  }
  // True while any list*a.rdf copy is still in the program folder; tests expect none once a merge
  // or a plan has run.
  bool AnyExchangeFile() const {
    return !QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty();
  }

  QTemporaryDir exportFolder;
};

// Offered rows are merged among the kind's own row in key order, 05, 12, 20, and only the offered
// two are marked Annex; the kind-selection hook runs once.
TEST_F(Import, AnnexMergesAmongOwnRowsAndMarksThemSix) {
  Put("list10.rdf", "12073008:00*%*shm11twelfth*%*\r\n");
  Offer(10, "20073008:00*%*shm11twentieth*%*05073008:00*%*shm11fifth*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  int selected = 0;
  store.hooks.SelectKindFromBox = [&] { ++selected; };
  Run(store, 1, {10});
  EXPECT_EQ(Keys(store, 10), (QStringList{"05073008:00", "12073008:00", "20073008:00"}));
  EXPECT_EQ(Marks(store, 10), (QList<int>{MarkAnnex, MarkOwnFile, MarkAnnex}));
  EXPECT_EQ(store.KindKeys(10, 3), "20073008:00");
  EXPECT_EQ(selected, 1);
  EXPECT_FALSE(AnyExchangeFile());
}

// With oldrec set to 1, the offered row dated 20240609 is dropped, the rows dated 20240610 and
// 20240612 stay, and the own row is gone because Base replaces the kind.
TEST_F(Import, BaseReplacesTheKindAndDropsPastSpecialDays) {
  WriteIni("oldrec", "1");
  Put("list8.rdf", "20240701073008:00*%*shm11mine*%*\r\n");
  Offer(8, "20240609073008:00*%*shm11past*%*20240610090009:00*%*shm11today*%*"
           "20240612090009:00*%*shm11later*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  Run(store, 0, {8});
  EXPECT_EQ(Keys(store, 8), (QStringList{"20240610090009:00", "20240612090009:00"}));
  EXPECT_EQ(Marks(store, 8), (QList<int>{MarkBase, MarkBase}));
  EXPECT_FALSE(AnyExchangeFile());
}

// A kind is replaced only by records the import keeps: a file of past Special days alone leaves
// the list as it was, however the merge is reached.
TEST_F(Import, AFileOfOnlyPastSpecialDaysLeavesTheKindAsItWas) {
  WriteIni("oldrec", "1");
  const QByteArray mine = "20240610073008:00*%*shm11today*%*20240701073008:00*%*shm11later*%*\r\n";
  const QByteArray past = "20240601073008:00*%*shm11past*%*20240609090009:00*%*shm11yesterday*%*\r\n";
  // Both modes are run on fresh files, since each pass saves list8.rdf and the merge removes the
  // copy.
  for (int annex : {0, 1}) {
    SCOPED_TRACE(annex);
    Put("list8.rdf", mine);
    Offer(8, past);
    RecordStore store;
    store.LoadLists(0);
    store.ImportAsAnnex = annex;
    // The plan reads the offered file without changing the store: here every record is past, so
    // nothing is kept, yet the file is not unreadable.
    const ImportPlan plan = store.PlanImport(exportFolder.path(), Ticked({8}));
    EXPECT_TRUE(plan.nothingKept[8]);
    EXPECT_FALSE(plan.unreadable[8]);
    EXPECT_FALSE(plan.AnyTaken());
    Run(store, annex, {8});
    EXPECT_EQ(Keys(store, 8), (QStringList{"20240610073008:00", "20240701073008:00"}));
    EXPECT_EQ(Marks(store, 8), (QList<int>{MarkOwnFile, MarkOwnFile}));
    // The exchange file in the program folder merged as it lies there.
    Put("list8a.rdf", past);
    // Only kind 8 is ticked, so the merge takes the list8a.rdf placed by hand, with no copy step,
    // and must still keep the two own rows.
    KindSet eight{};
    eight[8] = true;
    store.TTeesstt(eight);
    EXPECT_EQ(store.KindCount(8), 2);
    ASSERT_TRUE(store.SaveLists(0));
    EXPECT_EQ(Bytes("list8.rdf"), mine);
  }
}

TEST_F(Import, LineBreaksOfAnImportedMessageBecomeCrLf) {
  // Bare LF, CRLF and a doubled LF all come out as CRLF; the CRLF already present is not doubled.
  Offer(0, "07:3008:00*%*shm11one\ntwo\r\nthree\n\nfour*%*\r\n");
  RecordStore store;
  Run(store, 1, {0});
  ASSERT_EQ(store.KindCount(0), 1);
  EXPECT_EQ(store.List[0][0].field, "shm11one\r\ntwo\r\nthree\r\n\r\nfour");
}

// The same record held and offered gives two rows in memory, yet the saved file holds its line
// once.
TEST_F(Import, AnnexOfAHeldRecordKeepsBothRowsAndSavesItOnce) {
  Put("list0.rdf", "07:3008:00*%*shm11same*%*\r\n");
  Offer(0, "07:3008:00*%*shm11same*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  Run(store, 1, {0});
  EXPECT_EQ(Marks(store, 0), (QList<int>{MarkOwnFile, MarkAnnex}));
  ASSERT_TRUE(store.SaveLists(0));
  EXPECT_EQ(Bytes("list0.rdf"), "07:3008:00*%*shm11same*%*\r\n");
}

TEST_F(Import, StaleAndUntickedExchangeFilesAreNeverMerged) {
  Put("list3a.rdf", "07:3008:00*%*shm11stale*%*\r\n");  // left by an earlier run
  Put("list0a.rdf", "09:0009:00*%*shm11stale*%*\r\n");  // ticked now, but not in the chosen folder
  // Written and removed at once, so kind 0 is ticked but has no exchange file in the export
  // folder.
  Offer(0, "");
  QFile::remove(exportFolder.filePath("list0a.rdf"));
  Offer(5, "07:3008:00*%*shm11wanted*%*\r\n");
  Offer(6, "07:3008:00*%*shm11not ticked*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  // Only kind 5 is both ticked and offered; kind 6 is offered but not ticked, and the stale
  // list3a.rdf is gone after the copy.
  const auto copy = store.CopyExchangeFiles(exportFolder.path(), Ticked({0, 5}));
  EXPECT_EQ(copy.copied, Ticked({5}));
  EXPECT_FALSE(Exists("list3a.rdf"));
  store.TTeesstt();
  EXPECT_EQ(store.KindCount(3), 0);
  EXPECT_EQ(store.KindCount(0), 0);
  EXPECT_EQ(store.KindCount(6), 0);
  EXPECT_EQ(Keys(store, 5), QStringList{"07:3008:00"});
  // ImportedList holds just the kinds that were merged.
  EXPECT_EQ(store.ImportedList, Ticked({5}));
  EXPECT_FALSE(AnyExchangeFile());
}

TEST_F(Import, NothingOfferedMergesNothing) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  store.CurrentKind = 4;
  Run(store, 0, {0, 1});
  EXPECT_EQ(Marks(store, 0), QList<int>{MarkOwnFile});
  EXPECT_EQ(store.ImportedList, KindSet{});
}

// The same store runs twice; after the Base run of kind 1, kind 0's rows read MarkBase as well,
// the earlier Annex mark included.
TEST_F(Import, FlagsAccumulateOverTheRun) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Offer(0, "08:0008:00*%*shm11annex*%*\r\n");
  Offer(1, "08:0008:00*%*shm11base*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  Run(store, 1, {0});
  EXPECT_EQ(Marks(store, 0), (QList<int>{MarkOwnFile, MarkAnnex}));
  Run(store, 0, {1});
  EXPECT_EQ(Marks(store, 0), (QList<int>{MarkBase, MarkBase}));
  EXPECT_EQ(Marks(store, 1), QList<int>{MarkBase});
}

TEST_F(Import, MarksRowsBeyondTwoHundredFiftyFive) {
  QList<RawRecord> raw;
  // Keys run over hours 0 to 4 and minutes 0 to 59: i = 299 gives {4, 59, 23, 0}.
  for (int i = 0; i < 300; ++i) raw.append({*MakeActionKey(Everyday, {i / 60, i % 60, 23, 0}), "shm11x"});
  Offer(2, JoinList(raw));
  RecordStore store;
  Run(store, 0, {2});
  ASSERT_EQ(store.KindCount(2), 300);
  EXPECT_EQ(Marks(store, 2), QList<int>(300, MarkBase));
  // A row or kind out of reach changes no mark anywhere.
  store.ImportAsAnnex = 1;
  store.List[2][0].mark = NoMark;
  // Row 301 and row 0, and kinds 12 and -1, are each expected to change nothing: row 0 of kind 2
  // keeps NoMark and the other 299 keep MarkBase.
  store.MarkImportedRecord(301, 1, 2);
  store.MarkImportedRecord(0, 1, 2);
  store.MarkImportedRecord(1, 1, 12);
  store.MarkImportedRecord(1, 1, -1);
  EXPECT_EQ(store.List[2][0].mark, NoMark);
  EXPECT_EQ(Marks(store, 2).count(MarkBase), 299);
}

TEST_F(Import, ImportingFromTheProgramFolderItselfStillMerges) {
  Put("list7a.rdf", "07:3008:00*%*shm11here*%*\r\n");
  RecordStore store;
  store.ImportAsAnnex = 1;
  // The program folder given as the export folder: list7a.rdf is already in place, is merged as
  // Annex and then removed.
  store.CopyExchangeFiles(dir.path(), Ticked({7}));
  store.TTeesstt();
  EXPECT_EQ(Marks(store, 7), QList<int>{MarkAnnex});
  EXPECT_FALSE(Exists("list7a.rdf"));
}

// An import killed between its copy and its merge changed no list on disk: the next start removes
// its copies without a word. Another Editor's start never takes a running import's copies for that.
TEST_F(Import, WhatAKilledImportLeftGoesAtTheNextStartButNotWhatARunningImportCopied) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Offer(3, "08:0008:00*%*shm11theirs*%*\r\n");
  RecordStore running;
  running.ImportAsAnnex = 1;
  ASSERT_TRUE(running.CopyExchangeFiles(exportFolder.path(), Ticked({3})).copied[3]);
  // The lists lock wait is shortened while a second store loads beside the running import, and set
  // back to ten seconds before that import merges.
  RecordStore::SetListsLockWait(std::chrono::milliseconds(200));
  {
    RecordStore other;
    other.LoadLists(0);
    EXPECT_TRUE(Exists("list3a.rdf")) << "the running import's copy stays for its merge";
  }
  RecordStore::SetListsLockWait(std::chrono::seconds(10));
  running.TTeesstt();
  EXPECT_EQ(Keys(running, 3), QStringList{"08:0008:00"});

  // Now killed after its copy: a copy and a half-written one are left.
  Put("list3a.rdf", "08:0008:00*%*shm11theirs*%*\r\n");
  // A half-written staged copy; its name still matches list*a.rdf*, so the next load must remove
  // it together with list3a.rdf, without a TellStoppedSave call.
  Put("list5a.rdf.staged-Ab12Cd", "08:00");
  RecordStore next;
  bool told = false;
  next.hooks.TellStoppedSave = [&](const LoadResult&) { told = true; };
  const LoadResult loaded = next.LoadLists(0);
  EXPECT_FALSE(told);
  EXPECT_EQ(loaded.stoppedSave, StoppedSave::None);
  EXPECT_EQ(QDir(dir.path()).entryList({"list*a.rdf*"}, QDir::Files), QStringList{});
  EXPECT_EQ(Keys(next, 0), QStringList{"07:3008:00"});
  EXPECT_TRUE(Keys(next, 3).isEmpty());
}

TEST_F(Import, AFailedCopyKeepsTheKindsRows) {
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  Offer(0, "08:0008:00*%*shm11theirs*%*\r\n");
  // A folder under the copy's name makes the copy fail, so kind 0 keeps its own row and is not
  // counted as imported.
  QDir(dir.path()).mkdir("list0a.rdf");  // the copy cannot land
  RecordStore store;
  store.LoadLists(0);
  store.ImportAsAnnex = 0;
  const auto copy = store.CopyExchangeFiles(exportFolder.path(), Ticked({0}));
  EXPECT_TRUE(copy.failed[0]);
  EXPECT_FALSE(copy.copied[0]);
  store.TTeesstt();
  EXPECT_EQ(Keys(store, 0), QStringList{"07:3008:00"});
  EXPECT_FALSE(store.ImportedList[0]);
}

TEST_F(Import, BaseTakesOnlyWhatItCouldReadAndKeepsAKindWhoseFileGaveNothing) {
  const QByteArray records = "08:0008:00*%*shm11theirs*%*09:0009:00*%*shm11more*%*\r\n";
  QByteArray utf16;
  // Each ASCII byte followed by a zero byte gives the UTF-16 little-endian form of the same
  // records.
  for (char c : records) utf16 += QByteArray(1, c) + '\0';
  const std::pair<const char*, QByteArray> unreadable[] = {
      {"UTF-16", utf16},
      {"every key damaged", "8:0008:00*%*shm11a*%*09:00 09:00*%*shm11b*%*\r\n"},
      {"no record", "*%*\r\n"},
      {"no separator", "08:0008:00 shm11theirs\r\n"}};
  // Each file yields no readable record: the plan marks the kind unreadable, the copy is refused,
  // and the kind and its saved bytes stay as they were.
  for (const auto& [what, bytes] : unreadable) {
    SCOPED_TRACE(what);
    Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
    Offer(0, bytes);
    RecordStore store;
    store.LoadLists(0);
    const ImportPlan plan = store.PlanImport(exportFolder.path(), Ticked({0}));
    EXPECT_TRUE(plan.unreadable[0]);
    const auto merged = Run(store, 0, {0});
    EXPECT_TRUE(merged.unreadable == KindSet{}) << "nothing was copied to be merged";
    EXPECT_EQ(Keys(store, 0), QStringList{"07:3008:00"});
    EXPECT_EQ(Marks(store, 0), QList<int>{MarkOwnFile});
    EXPECT_FALSE(store.ImportedList[0]);
    ASSERT_TRUE(store.SaveLists(0));
    EXPECT_EQ(Bytes("list0.rdf"), "07:3008:00*%*shm11mine*%*\r\n");
  }

  // Partly damaged: the kind becomes what could be read, and the plan counts the rest.
  Put("list0.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  // The first key has a trailing space, so one record is rejected and Base replaces the kind with
  // the one good row.
  Offer(0, "08:0008:00 *%*shm11damaged*%*09:0009:00*%*shm11good*%*\r\n");
  RecordStore store;
  store.LoadLists(0);
  EXPECT_EQ(store.PlanImport(exportFolder.path(), Ticked({0})).rejected[0], 1);
  Run(store, 0, {0});
  EXPECT_EQ(Keys(store, 0), QStringList{"09:0009:00"});
  EXPECT_EQ(Marks(store, 0), QList<int>{MarkBase});
}

TEST_F(Import, ThePlanCountsWhatAFullKindWouldLeaveOutAndChangesNothing) {
  QList<RawRecord> many;
  // The hour is i / 60 % 24, so 1200 rows cover hours 0 to 19. Kind 1 is offered all 1200 and
  // holds 1; kind 2 is offered the first 200 and holds the next 900.
  for (int i = 0; i < 1200; ++i) many.append({*MakeActionKey(Everyday, {i / 60 % 24, i % 60, 23, 59}), "shm11x"});
  Offer(1, JoinList(many));
  Offer(2, JoinList(many.mid(0, 200)));
  Put("list2.rdf", JoinList(many.mid(200, 900)));
  Put("list1.rdf", "07:3008:00*%*shm11mine*%*\r\n");
  for (int annex : {0, 1}) {
    SCOPED_TRACE(annex);
    RecordStore store;
    store.LoadLists(0);
    store.ImportAsAnnex = annex;
    const ImportPlan plan = store.PlanImport(exportFolder.path(), Ticked({1, 2}));
    // The counts fit a limit of 1000 rows: Base takes 1000 of 1200 and refuses 200; Annex keeps
    // the held row, takes 999 and refuses 201; for kind 2, Annex beside 900 takes 100 of 200, Base
    // takes all 200.
    EXPECT_EQ(plan.refused[1], annex ? 201 : 200);
    EXPECT_EQ(plan.refused[2], annex ? 100 : 0);
    EXPECT_EQ(plan.taken[1], annex ? 999 : 1000);
    EXPECT_EQ(plan.taken[2], annex ? 100 : 200);
    EXPECT_TRUE(plan.AnyRefused());
    // Planning changed nothing: the held counts, the folder and ImportedList are as before.
    EXPECT_EQ(store.KindCount(1), 1);
    EXPECT_EQ(store.KindCount(2), 900);
    EXPECT_FALSE(AnyExchangeFile());
    EXPECT_EQ(store.ImportedList, KindSet{});
  }
}

}  // namespace
