// While another Editor's save holds the record lists, this Editor's window goes on: it repaints,
// keeps what is typed, shows that it waits, and loads or saves the moment the lists are free.
#include <QAction>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>

#include "editor/ExpRec.h"
#include "editor/FolderBrowse.h"
#include "editor/ImpRec.h"
#include "editor/XPButton.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/StoppedHolder.h"
#include "platform/filelock.h"
#include "records/ListFile.h"
#include "records/RecordKeys.h"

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
  // The notice comes a moment into the wait; a busy machine may take longer to show it, but never
  // as long as the shortest wait of these tests.
  void ExpectShownWaiting() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->prog1->isVisible(); }, 2000));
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

// Another Editor stopped amid its save (SIGSTOP) holds the lists for longer than the limit: each
// command returns to the window at once, what is typed meanwhile stays in its box, and the wait
// ends once, within the limit, with words that name the lock file and what was not done.
class StoppedSave : public ListsWait {
 protected:
  void SetUp() override {
    ListsWait::SetUp();
    ASSERT_TRUE(outside.isValid());
    records::RecordStore::SetListsLockWait(kLimit);
    editor::SetFolderChooser([this](QWidget*, const QString&, const QString&) { return outside.path(); });
  }
  void TearDown() override {
    editor::SetFolderChooser({});
    ListsWait::TearDown();
  }
  QString LockPath() const { return records::ListsLockPath(dir.path()); }
  // The window as it opens, its load of the lists still waiting.
  // The load has let the lists' lock go: a holder forked while this process still held it would
  // wait for it for ever, and this process for the holder.
  void OpenLoaded() {
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListsLoaded && !form->prog1->isVisible(); }, 30000));
  }
  void OpenWaiting() {
    form = std::make_unique<frmMain>();
    form->show();
    form->pActiv();
    form->Timer2_Timer();
  }
  QStringList Messages(int kind) {
    QStringList shown;
    for (const records::Row& row : form->store.List[kind]) shown << records::MessageText(row.field);
    return shown;
  }

  static constexpr std::chrono::milliseconds kLimit{2500};
  QTemporaryDir outside;
};

TEST_F(StoppedSave, EveryCommandWaitsBesideTheWindowAndEndsOnceWithinTheLimit) {
  const QString loadBusy = "Another Editor was saving the records when this one opened them";
  struct Case {
    const char* command;
    bool duringLoad;                         // pressed while the window's first load waits
    std::function<void()> press;
    bool typesIntoMessage;                   // false when a dialog holds the keys
    std::vector<QStringList> told;           // each box, by the words it must hold
    std::function<void()> check;
  };
  const QString lock = LockPath();
  const Case cases[] = {
      {"Add to List", true,
       [this] {
         Times("07:45", "08:00");
         Message("typed");
         Add();
       },
       true, {{loadBusy, lock}},
       [this] {
         EXPECT_EQ(Messages(0), (QStringList{"first", "typed"})) << "the record as the boxes held it at the press";
       }},
      {"Change Selected", true, [this] { QTest::mouseClick(form->btn[2], Qt::LeftButton); }, true,
       {{"Nothing is selected!"}, {loadBusy, lock}},
       [this] { EXPECT_EQ(Messages(0), QStringList{"first"}); }},
      {"Delete Selected", true, [this] { QTest::mouseClick(form->btn[1], Qt::LeftButton); }, true,
       {{"Nothing is selected!"}, {loadBusy, lock}},
       [this] { EXPECT_EQ(Messages(0), QStringList{"first"}); }},
      {"Delete all list", true,
       [this] {
         reply = QMessageBox::Yes;
         QTest::mouseClick(form->btn[3], Qt::LeftButton);
       },
       true, {{loadBusy, lock}, {"Do you want to delete all : 'Everyday' list ?"}},
       [this] { EXPECT_EQ(form->store.KindCount(0), 0) << "the loaded list, asked about"; }},
      {"Export Data", false, [this] { form->mnuExpRec->trigger(); }, true,
       {{"cannot be exported now", lock, "Nothing was exported"}},
       [this] {
         EXPECT_FALSE(form->ExportDialog().isVisible());
         EXPECT_TRUE(form->isEnabled());
         EXPECT_EQ(ReadFile("list0t.rdf"), "(missing)");
       }},
      {"Import", false,
       [this] {
         form->mnuImRec2->trigger();
         ImpRec& dialog = form->ImportDialog();
         QTest::mouseClick(dialog.btnBrowse, Qt::LeftButton);
         QTest::mouseClick(dialog.btn[0], Qt::LeftButton);
       },
       false, {{"could not be imported now", lock, "Nothing was imported"}},
       [this] {
         EXPECT_EQ(Messages(1), QStringList{}) << "nothing taken in";
         EXPECT_TRUE(QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty());
       }},
      {" Stand by ", false,
       [this] {
         Times("07:45", "08:00");
         Message("typed");
         Add();
         QTest::mouseClick(form->btnn[0], Qt::LeftButton);
       },
       true, {{"could not be saved now", lock, "Nothing was saved"}},
       [this] {
         EXPECT_TRUE(form->isVisible());
         EXPECT_EQ(Messages(0), (QStringList{"first", "typed"}));
         EXPECT_EQ(ReadFile("list0.rdf"), "07:0007:00*%*shm11first*%*\r\n");
       }},
  };
  {
    QFile offered(outside.filePath("list1a.rdf"));
    ASSERT_TRUE(offered.open(QIODevice::WriteOnly));
    offered.write("07:0008:00*%*shm11offered*%*\r\n");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    WriteFile("list0.rdf", "07:0007:00*%*shm11first*%*\r\n");
    WriteFile("lists.lock", "");
    QFile::remove(dir.filePath("list0t.rdf"));
    boxes.clear();
    reply = QMessageBox::Ok;
    if (!c.duringLoad) OpenLoaded();
    harness::StoppedHolder holder(LockPath());
    ASSERT_TRUE(holder.Stopped());
    QElapsedTimer waited;
    waited.start();
    if (c.duringLoad) OpenWaiting();
    EXPECT_LT(HeldUp([&] { c.press(); }), 1000) << "the window went on at once";
    ExpectShownWaiting();
    if (c.typesIntoMessage) {
      form->Text1->setFocus();
      QTest::keyClicks(form->Text1, " more");
      EXPECT_TRUE(form->Text1->toPlainText().contains(" more")) << "what is typed meanwhile reaches its box";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.size() >= c.told.size() && !form->prog1->isVisible(); },
                                int(kLimit.count()) + 4000))
        << "the wait ends and is told";
    EXPECT_LT(waited.elapsed(), kLimit.count() + 2500) << "one wait, ended within the limit";
    QTest::qWait(300);
    EXPECT_EQ(boxes.size(), c.told.size()) << "told once";
    for (std::size_t i = 0; i < std::min(c.told.size(), boxes.size()); ++i)
      for (const QString& words : c.told[i])
        EXPECT_TRUE(boxes[i].text.contains(words)) << boxes[i].text.toStdString() << "\nlacks: " << words.toStdString();
    if (c.typesIntoMessage) EXPECT_TRUE(form->Text1->toPlainText().contains(" more")) << "nothing typed is lost";
    c.check();
    holder.End();
    if (form->ImportDialog().isVisible()) QTest::mouseClick(form->ImportDialog().btn[1], Qt::LeftButton);
    form.reset();
  }
}

// While one command waits for the lists, what else is pressed is done or told, never dropped.
TEST_F(StoppedSave, ACommandPressedWhileAnotherWaitsIsDoneOrTold) {
  OpenLoaded();
  HoldLists();
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);  // " Stand by " waits
  ExpectShownWaiting();
  Times("07:45", "08:00");
  Message("added meanwhile");
  Add();
  EXPECT_EQ(Messages(0), QStringList{"added meanwhile"}) << "a record command needs no lock once the lists are loaded";
  form->mnuExpRec->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("\"Export Data\" was not started: the Editor is still waiting to save the "
                                       "records and close"))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(LockPath()));
  EXPECT_FALSE(form->ExportDialog().isVisible());
  boxes.clear();
  other.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 3000)) << "saved and closed once the lists are free";
  EXPECT_EQ(ReadFile("list0.rdf"), "07:4508:00*%*shm11added meanwhile*%*\r\n") << "the save holds what was added";
  EXPECT_TRUE(boxes.empty());
}

// "Cansel" while the import's copy waits: nothing is copied or taken in once the lists are free.
TEST_F(StoppedSave, AnImportCancelledWhileItWaitsTakesNothingIn) {
  {
    QFile offered(outside.filePath("list1a.rdf"));
    ASSERT_TRUE(offered.open(QIODevice::WriteOnly));
    offered.write("07:0008:00*%*shm11offered*%*\r\n");
  }
  OpenLoaded();
  form->mnuImRec->trigger();
  ImpRec& dialog = form->ImportDialog();
  QTest::mouseClick(dialog.btnBrowse, Qt::LeftButton);
  HoldLists();
  QTest::mouseClick(dialog.btn[0], Qt::LeftButton);
  EXPECT_FALSE(dialog.btn[0]->isEnabled()) << "one import at a time";
  ExpectShownWaiting();
  QTest::mouseClick(dialog.btn[1], Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  other.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->prog1->isVisible(); }, 3000)) << "the wait ends";
  QTest::qWait(100);
  EXPECT_EQ(form->store.KindCount(1), 0);
  EXPECT_TRUE(QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
