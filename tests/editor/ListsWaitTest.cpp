// While another Editor's save holds the record lists, this Editor's window goes on: it repaints,
// keeps what is typed, shows that it waits, and loads or saves the moment the lists are free.
#include <QElapsedTimer>
#include <QProgressBar>

#include "editor/XPButton.h"
#include "tests/editor/EditorWindowFixture.h"
#include "platform/filelock.h"
#include "records/ListFile.h"

namespace {

using Outcome = platform::FileLock::Outcome;

class ListsWait : public EditorWindow {
 protected:
  void SetUp() override {
    EditorWindow::SetUp();
    records::RecordStore::SetListsLockWait(std::chrono::seconds(3));
  }
  void TearDown() override {
    records::RecordStore::SetListsLockWait(std::chrono::seconds(10));
    EditorWindow::TearDown();
  }
  void HoldLists() {
    ASSERT_EQ(other.Take(records::ListsLockPath(dir.path()), std::chrono::milliseconds(0)), Outcome::Held);
  }
  // Runs step and tells how long the window was held up by it.
  static qint64 HeldUp(const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.elapsed();
  }
  void ExpectShownWaiting() {
    QTest::qWait(500);
    EXPECT_TRUE(form->prog1->isVisible());
    EXPECT_EQ(form->prog1->text(), "Waiting for another Editor's save to end...");
  }
  platform::FileLock other;  // another Editor's save
};

TEST_F(ListsWait, AtTheStartAndAtStandByTheWindowGoesOnWhileItWaits) {
  WriteFile("list0.rdf", "07:0007:00*%*shm11first*%*\r\n");
  HoldLists();
  form = std::make_unique<frmMain>();
  form->show();
  form->pActiv();
  EXPECT_LT(HeldUp([&] { form->Timer2_Timer(); }), 1000);
  ExpectShownWaiting();
  Times("07:45", "08:00");
  Message("typed meanwhile");
  EXPECT_EQ(form->List[12]->topLevelItemCount(), 0) << "not loaded amid the other save";
  other.Release();
  QTRY_COMPARE_WITH_TIMEOUT(form->List[12]->topLevelItemCount(), 1, 3000);
  EXPECT_FALSE(form->prog1->isVisible());
  EXPECT_EQ(form->Text1->toPlainText(), "typed meanwhile");
  Add();
  ASSERT_TRUE(boxes.empty());

  HoldLists();
  EXPECT_LT(HeldUp([&] { QTest::mouseClick(form->btnn[0], Qt::LeftButton); }), 1000);
  ExpectShownWaiting();
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);  // pressed again meanwhile: one save
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ReadFile("list0.rdf"), "07:0007:00*%*shm11first*%*\r\n");
  other.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 3000);
  EXPECT_EQ(ReadFile("list0.rdf"), "07:0007:00*%*shm11first*%*07:4508:00*%*shm11typed meanwhile*%*\r\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ListsWait, AWaitThatRunsOutSaysSoOnceAndKeepsTheRecords) {
  Open();
  Times("07:45", "08:00");
  Message("mine");
  Add();
  HoldLists();
  records::RecordStore::SetListsLockWait(std::chrono::milliseconds(800));
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(int(boxes.size()), 1, 3000);
  EXPECT_TRUE(boxes[0].text.contains("another Editor is using the record lists"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->prog1->isVisible());
  EXPECT_EQ(form->List[12]->topLevelItemCount(), 1);
  EXPECT_EQ(ReadFile("list0.rdf"), "(missing)");
}

}  // namespace
