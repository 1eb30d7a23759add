// Two Editors of one program folder that loaded the same lists save one after the other: the later
// save keeps what the earlier one saved, and tells the user before it adds to a list both changed.
#include <QDir>

#include "StoreFixture.h"
#include "platform/filelock.h"
#include "records/RecordKeys.h"

using namespace records;

namespace {

class SavedMeanwhile : public StoreFolder {
 protected:
  void SetUp() override {
    StoreFolder::SetUp();
    Put("list0.rdf", "07:0007:00*%*shm11first*%*\r\n");
    Put("list1.rdf", "08:0008:00*%*shm11monday*%*\r\n");
    Put("list2.rdf", "09:0009:00*%*shm11tuesday*%*\r\n");
    a.LoadLists(0);
    b.LoadLists(0);
  }
  static void Add(RecordStore& store, int kind, const QString& key, const QString& text) {
    ASSERT_EQ(store.InsertRow(kind, {"", key, "", MakeActionField(text)}), StoreStatus::Ok);
  }
  RecordStore a, b;  // the Editors of two logins
};

TEST_F(SavedMeanwhile, TheKindsALaterSaveDidNotChangeStayAsTheEarlierSaveLeftThem) {
  Add(a, 0, "10:0010:00", "by A");
  a.ClearKind(2);
  ASSERT_TRUE(a.SaveLists(0));
  const QByteArray everyday = Bytes("list0.rdf"), everydayReminders = Bytes("list0r.rdf");
  ASSERT_TRUE(everyday.contains("by A"));

  bool told = false;
  b.hooks.TellKindsSavedMeanwhile = [&](const MergeReport&) { told = true; };
  Add(b, 1, "11:0011:00", "by B");
  ASSERT_TRUE(b.SaveLists(0));
  EXPECT_FALSE(told) << "nothing both changed";
  EXPECT_EQ(Bytes("list0.rdf"), everyday);
  EXPECT_EQ(Bytes("list0r.rdf"), everydayReminders);
  EXPECT_FALSE(Exists("list2.rdf") || Exists("list2r.rdf")) << "the list A emptied stays empty";
  EXPECT_EQ(Bytes("list1.rdf"), "08:0008:00*%*shm11monday*%*11:0011:00*%*shm11by B*%*\r\n");
  EXPECT_EQ(Keys(b, 0), (QStringList{"07:0007:00", "10:0010:00"})) << "B's memory of Everyday is A's save";

  // B, refused while A held the lists, saves again once A ended: still nothing of A's is lost.
  RecordStore c;
  c.LoadLists(0);
  Add(a, 3, "12:0012:00", "by A again");
  Add(c, 4, "13:0013:00", "by C");
  ASSERT_TRUE(a.SaveLists(0));
  {
    platform::FileLock held;
    ASSERT_EQ(held.Take(ListsLockPath(dir.path()), std::chrono::milliseconds(0)), platform::FileLock::Outcome::Held);
    RecordStore::SetListsLockWait(std::chrono::milliseconds(100));
    EXPECT_FALSE(c.SaveLists(0));
    RecordStore::SetListsLockWait(std::chrono::seconds(10));
  }
  ASSERT_TRUE(c.SaveLists(0));
  EXPECT_TRUE(Bytes("list3.rdf").contains("by A again"));
  EXPECT_TRUE(Bytes("list4.rdf").contains("by C"));
  EXPECT_TRUE(Bytes("list1.rdf").contains("by B"));
}

TEST_F(SavedMeanwhile, AKindBothChangedIsToldBeforeAnythingIsReplacedAndKeepsEveryonesRecords) {
  Add(a, 0, "10:0010:00", "by A");
  Add(a, 1, "10:3010:30", "A's monday");
  ASSERT_TRUE(a.SaveLists(0));
  const QByteArray ofA = Bytes("list0.rdf");

  Add(b, 0, "06:0006:00", "by B");
  Add(b, 0, "10:0010:00", "by A");  // typed alike in both: one record
  Add(b, 1, "11:0011:00", "B's monday");
  ASSERT_EQ(b.RemoveRow(2, 1), StoreStatus::Ok);  // changed by B alone
  KindSet toldOf{};
  int tellings = 0;
  b.hooks.TellKindsSavedMeanwhile = [&](const MergeReport& merged) {
    toldOf = merged.Kinds();
    ++tellings;
    EXPECT_EQ(Bytes("list0.rdf"), ofA) << "told before anything is replaced";
    platform::FileLock free;
    EXPECT_EQ(free.Take(ListsLockPath(dir.path()), std::chrono::milliseconds(0)), platform::FileLock::Outcome::Held)
        << "told with the lists' lock free";
  };
  ASSERT_TRUE(b.SaveLists(0));
  EXPECT_EQ(tellings, 1);
  KindSet both{};
  both[0] = both[1] = true;
  EXPECT_EQ(toldOf, both);
  EXPECT_EQ(Bytes("list0.rdf"), "06:0006:00*%*shm11by B*%*07:0007:00*%*shm11first*%*10:0010:00*%*shm11by A*%*\r\n");
  EXPECT_EQ(Bytes("list0r.rdf"), "06:00*%*11by B*%*07:00*%*11first*%*10:00*%*11by A*%*\r\n");
  EXPECT_EQ(Bytes("list1.rdf"),
            "08:0008:00*%*shm11monday*%*10:3010:30*%*shm11A's monday*%*11:0011:00*%*shm11B's monday*%*\r\n");
  EXPECT_FALSE(Exists("list2.rdf"));
  EXPECT_EQ(ReadIni("ediset"), "2");
}

// The report names, per kind, what the joined list keeps of each save.
TEST_F(SavedMeanwhile, TheReportTellsWhatEachSaveKeepsAndWhatComesBack) {
  Put("list3.rdf", "07:0007:00*%*shm11Call home*%*08:0008:00*%*shm11Gone there*%*09:0009:00*%*shm11Edited*%*\r\n");
  a.LoadLists(0);
  b.LoadLists(0);
  Add(a, 3, "10:0010:00", "Lunch");
  ASSERT_EQ(a.RemoveRow(3, 2), StoreStatus::Ok);  // "Gone there"
  ASSERT_TRUE(a.SaveLists(0));

  ASSERT_EQ(b.RemoveRow(3, 3), StoreStatus::Ok);  // "Edited", changed into ...
  Add(b, 3, "09:0009:00", "Edited again");
  ASSERT_EQ(b.RemoveRow(3, 1), StoreStatus::Ok);  // "Call home"
  MergeReport told;
  b.hooks.TellKindsSavedMeanwhile = [&](const MergeReport& merged) { told = merged; };
  ASSERT_TRUE(b.SaveLists(0));
  KindSet only{};
  only[3] = true;
  ASSERT_EQ(told.Kinds(), only);
  auto texts = [](const QList<RawRecord>& list) {
    QStringList out;
    for (const RawRecord& r : list) out << MessageText(r.field);
    return out;
  };
  EXPECT_EQ(texts(told.kinds[3]->kept), QStringList{"Lunch"});
  EXPECT_EQ(texts(told.kinds[3]->added), QStringList{"Edited again"});
  EXPECT_EQ(texts(told.kinds[3]->back), (QStringList{"Call home", "Edited"}));
  EXPECT_EQ(texts(told.kinds[3]->dropped), QStringList{"Gone there"});
  EXPECT_EQ(Bytes("list3.rdf"),
            "07:0007:00*%*shm11Call home*%*09:0009:00*%*shm11Edited*%*09:0009:00*%*shm11Edited again*%*"
            "10:0010:00*%*shm11Lunch*%*\r\n");
}

TEST_F(SavedMeanwhile, AListTheOtherSaveLeftUnreadableIsNotReplacedByRecordsAddedHere) {
  Add(b, 0, "06:0006:00", "by B");
  // In its place the other login left what no reader can take for a list file.
  ASSERT_TRUE(QFile::remove(Path("list0.rdf")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("list0.rdf"));
  EXPECT_FALSE(b.SaveLists(0));
  EXPECT_EQ(b.LastSaveFailure(), SaveFailure::NotWritten);
  EXPECT_EQ(Keys(b, 0), (QStringList{"06:0006:00", "07:0007:00"}));
  EXPECT_EQ(b.ListsSaved, "n");
}

}  // namespace
