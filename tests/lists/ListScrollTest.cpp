// The timelines and day lists of Tavrino, Notebook and Vistrel as a user scrolls them: a click or an
// arrow key never slides a list sideways, and a day list that shows another day starts at its top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "dayview/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmMain.h"
#include "slideshow/frmMain.h"
#include "tests/scheduler/EngineSupport.h"
#include "tests/support/Harness.h"
#include "tests/support/OpenWindows.h"

namespace {

// What a row of the table needs of its window: the two visible lists, the button back to the
// timeline and, where the window has one, its calendar.
struct Window {
  std::shared_ptr<QWidget> form;
  QTreeWidget* timeline;
  QTreeWidget* day;
  QPushButton* back;
  QCalendarWidget* calendar = nullptr;
};

class ListScroll : public ::testing::Test {
 protected:
  static constexpr int kRows = 60;  // more than the lists show at once

  void SetUp() override {
    folder = std::make_unique<harness::ProgramFolder>();
    for (const char* p : {"m", "m2", "Editor", "Set", "Notebook", "Calmoro", "Vistrel"}) folder->replaceWithRecorder(p);
    platform::SetProgramFolder(folder->path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetClock(QDateTime(QDate(2024, 3, 16), QTime(6, 0, 10)));  // a Saturday, before every record
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxCall&) { return QMessageBox::Ok; });
    ResetTavrinoState();
    QByteArray settings = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) {
      const QByteArray key = d.key;
      settings += key + "=" + (key == "vsshappear" ? "1" : d.value) + "\r\n";  // Vistrel stays after its show
    }
    folder->writeFile("Brovik_Studio.INI", settings);
    // Everyday records with messages far wider than any list, in the action and the reminder files.
    QByteArray action, reminder;
    const QByteArray text = "A message that runs on " + QByteArray(30, 'x') + " and on " + QByteArray(60, 'y');
    for (int i = 0; i < kRows; ++i) {
      const QByteArray time = QTime(7, 0).addSecs(i * 60 * 10).toString("hh:mm").toUtf8();
      action += time + time + "*%*shm00" + text + "*%*";
      reminder += time + "*%*00" + text + "*%*";
    }
    folder->writeFile("list0.rdf", action + "\r\n");
    folder->writeFile("list0r.rdf", reminder + "\r\n");
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }

  static Window Tavrino() {
    auto f = std::make_shared<tavrino::frmMain>();
    f->Form_Load();
    f->Form_Activate();
    f->Timer1_Tick();
    f->Timer2_Tick();
    f->show();
    return {f, f->List[1], f->List[2], f->btn[2], f->Calendar->MonthView1};
  }
  static Window Notebook() {
    auto f = support::OpenNotebook();
    return {f, f->List[1], f->List[2], f->btn[2], f->Calendar->MonthView1};
  }
  Window Vistrel() {
    slideshow::SlidePorts ports;
    ports.measurer = &measurer;
    ports.screenHeight = [] { return 12000; };
    ports.beep = [] {};
    ports.makeVoice = [this] { return std::make_unique<enginetest::RecordingVoice>(&said); };
    ports.startProgram = [](const QString&) { return true; };
    auto f = std::make_shared<slideshow::frmMain>(ports);
    f->Form_Load();
    f->Form_Activate();
    f->show();
    f->Timer2_Tick();
    while (f->Timer4.isActive()) f->Timer4_Tick();  // the timeline takes clicks once the show is over
    return {f, f->List[1], f->List[2], f->btn[2]};
  }

  // A click on the message column of a row, where the long text is.
  static void ClickMessage(QTreeWidget* list, int row) {
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    const int x = std::min(list->header()->sectionViewportPosition(3) + 30, list->viewport()->width() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
  }
  static int Across(const QTreeWidget* list) { return list->horizontalScrollBar()->value(); }

  std::unique_ptr<harness::ProgramFolder> folder;
  enginetest::FakeMeasurer measurer;
  QStringList said;
};

TEST_F(ListScroll, AClickOrAnArrowKeyNeverSlidesAListSideways) {
  const struct {
    const char* name;
    std::function<Window()> open;
  } windows[] = {{"Tavrino", Tavrino}, {"Notebook", Notebook}, {"Vistrel", [this] { return Vistrel(); }}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    Window win = w.open();
    ASSERT_EQ(win.timeline->topLevelItemCount(), kRows);
    // Whether the rows fit depends on the layout and the style; a user who widens the message column
    // to read more of it makes sure they do not.
    for (QTreeWidget* list : {win.timeline, win.day}) list->setColumnWidth(3, 1200);
    QApplication::processEvents();
    ASSERT_GT(win.timeline->horizontalScrollBar()->maximum(), 0) << "the rows are wider than the list";

    ASSERT_TRUE(win.timeline->isEnabled()) << "no show runs";
    win.timeline->scrollToTop();  // the show leaves its last slide in view
    ClickMessage(win.timeline, 2);
    ASSERT_FALSE(win.day->isHidden()) << "the click opened the record";
    EXPECT_EQ(Across(win.timeline), 0);
    EXPECT_EQ(Across(win.day), 0);
    ClickMessage(win.day, 4);
    EXPECT_EQ(Across(win.day), 0);
    QTest::keyClick(win.day, Qt::Key_Down);
    EXPECT_EQ(win.day->currentItem(), win.day->topLevelItem(5)) << "the arrow key moved the row";
    EXPECT_EQ(Across(win.day), 0);

    QTest::mouseClick(win.back, Qt::LeftButton);
    ASSERT_FALSE(win.timeline->isHidden());
    EXPECT_EQ(Across(win.timeline), 0) << "the due arrows stay in view";
  }
}

TEST_F(ListScroll, APickedDateStartsAtItsFirstRow) {
  const struct {
    const char* name;
    std::function<Window()> open;
  } windows[] = {{"Tavrino", Tavrino}, {"Notebook", Notebook}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    Window win = w.open();
    win.calendar->setSelectedDate(QDate(2024, 3, 20));
    ASSERT_EQ(win.day->topLevelItemCount(), kRows);
    win.day->scrollToBottom();
    win.day->horizontalScrollBar()->setValue(win.day->horizontalScrollBar()->maximum());
    ASSERT_GT(win.day->verticalScrollBar()->value(), 0);

    win.calendar->setSelectedDate(QDate(2024, 3, 21));
    ASSERT_EQ(win.day->topLevelItemCount(), kRows);
    EXPECT_EQ(win.day->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Across(win.day), 0);
    // The copy of the timeline, too, is a new list.
    win.day->scrollToBottom();
    QTest::mouseClick(win.back, Qt::LeftButton);
    ClickMessage(win.timeline, 0);
    EXPECT_EQ(win.day->verticalScrollBar()->value(), 0);
  }
}

}  // namespace
