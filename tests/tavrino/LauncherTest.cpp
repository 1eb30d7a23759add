// The launcher bar: its place and outline, opening and closing, its buttons with real sibling
// programs, the drag's clamp and a program that fails to start.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "platform/units.h"
#include "platform/windowregion.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/TrayI.h"
#include "tavrino/frmTestOnly.h"
#include "scheduler/mCloseApp.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {
using harness::Program;
using platform::TwipsToPixels;

constexpr int kCollapsed = 585 / 15, kExpanded = 4710 / 15;

class Launcher : public TavrinoFixture {
 protected:
  frmTestOnly& Bar() { return *form->Launcher; }
  // At the icon's top-left pixel: the pressed look moves the icon one pixel on, so the release
  // reaches it just outside, as the window system reports it.
  void ClickIcon() {
    QTest::mousePress(Bar().Image1, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseRelease(Bar().Image1, Qt::LeftButton, {}, QPoint(-1, -1));
  }
};

TEST_F(Launcher, AppearsCollapsedAtItsSavedPlaceInThePicturesOutline) {
  WriteSettings({{"fmenul", "1500"}, {"fmenut", "450"}});
  Open();
  frmTestOnly& bar = Bar();
  ASSERT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.pos(), QPoint(100, 30));
  EXPECT_EQ(bar.size(), QSize(kCollapsed, 645 / 15));
  EXPECT_FALSE(bar.Expanded());

  const QImage& picture = bar.Picture();
  EXPECT_EQ(picture.size(), QSize(kExpanded, 645 / 15));
  EXPECT_EQ(bar.mask(), platform::RegionFromPicture(picture));
  EXPECT_FALSE(bar.mask().contains(QPoint(0, 0))) << "the corner colour is cut away";
  EXPECT_TRUE(bar.mask().contains(bar.Image1->geometry().center()));
  for (QPushButton* b : bar.btnd) EXPECT_TRUE(bar.mask().contains(b->geometry())) << b->text().toStdString();
  // The collapsed bar is the whole icon tile alone: a gap of the cut colour lies on its right edge.
  EXPECT_TRUE((bar.mask() & QRect(kCollapsed - 1, 0, 2, bar.height())).isEmpty());
}

TEST_F(Launcher, IconOpensAndClosesTheBarAndSlideShowFollowsTodaysRecordsAtEachOpening) {
  frmMain& f = Open();
  frmTestOnly& bar = Bar();
  ClickIcon();
  EXPECT_TRUE(bar.Expanded());
  EXPECT_EQ(bar.width(), kExpanded);
  EXPECT_FALSE(bar.btnd[4]->isEnabled()) << "no records today";
  EXPECT_EQ(bar.btnd[4]->toolTip(), "");
  EXPECT_FALSE(bar.Timer1.isActive()) << "opened by the icon it stays open";

  WriteEveryday({{"11:00", "11:00", "Later today"}});
  f.StartNewDay();
  ASSERT_EQ(f.HostList(0)->topLevelItemCount(), 1);
  EXPECT_FALSE(bar.btnd[4]->isEnabled()) << "taken only when the bar opens";

  ClickIcon();
  EXPECT_FALSE(bar.Expanded());
  EXPECT_TRUE(bar.Timer1.isActive());
  ClickIcon();
  EXPECT_TRUE(bar.btnd[4]->isEnabled());
  EXPECT_EQ(bar.btnd[4]->toolTip(), "Slide Show");

  // A double click (press, release, double click, release) opens or closes once.
  ClickIcon();
  QTest::mouseDClick(bar.Image1, Qt::LeftButton);
  QTest::mouseRelease(bar.Image1, Qt::LeftButton);
  EXPECT_FALSE(bar.Expanded());
  EXPECT_EQ(bar.Image1->pos(), QPoint(11, 11)) << "the pressed look is gone";
}

// Real Notebook, Calmoro and Vistrel run; the launcher's buttons start one and close the others.
class LauncherSiblings : public Launcher {
 protected:
  void SetUp() override {
    Launcher::SetUp();
    if (HasFailure()) return;
    for (const char* p : {"Notebook", "Calmoro", "Vistrel"}) UseRealProgram(p);
    Set("ediset", "0");
  }
  std::unique_ptr<Program> StartSibling(const QString& name) {
    auto p = std::make_unique<Program>(*folder, name);
    EXPECT_TRUE(p->waitUntilReady()) << name.toStdString();
    return p;
  }
};

TEST_F(LauncherSiblings, EditorStartsTheEditorAndClosesTheOthersThroughTheirClosing) {
  UseRealProgram("Editor");
  auto notebook = StartSibling("Notebook"), calmoro = StartSibling("Calmoro"), vistrel = StartSibling("Vistrel");
  frmMain& f = Open();
  frmTestOnly& bar = Bar();
  // The window system hands the bar the focus the Actions window had once it has shown the bar; the
  // user's click comes after that.
  ASSERT_TRUE(harness::WaitUntil([&] { return QGuiApplication::focusWindow() == bar.windowHandle(); }, 5000));
  ClickIcon();
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(bar.btnd[1], Qt::LeftButton);
  EXPECT_LT(clock.elapsed(), 4000) << "no sibling had to be killed after the wait";
  EXPECT_EQ(Setting("ediset"), "3") << "Notebook and Calmoro wrote their close signal";

  ASSERT_TRUE(harness::WaitUntil([&] { return Ready("Editor"); }, 10000));
  for (const char* p : {"Notebook", "Calmoro", "Vistrel"}) EXPECT_FALSE(Runs(p)) << p;
  for (auto* p : {notebook.get(), calmoro.get(), vistrel.get()}) {
    ASSERT_TRUE(p->waitForExit());
    EXPECT_EQ(p->exitCode(), 0);
  }
  EXPECT_TRUE(f.isHidden());
  EXPECT_TRUE(f.Calendar->isHidden());
  // Tavrino took their "3" as it came; so it takes the Editor's, closed unsaved.
  EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));
  CloseProgram("Editor.exe");
  EXPECT_EQ(Setting("ediset"), "3");
  EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000));

  // The bar closes 8 s after the button.
  EXPECT_TRUE(bar.Expanded());
  ASSERT_TRUE(bar.Timer1.isActive());
  EXPECT_EQ(bar.Timer1.interval(), 8000);
  QMetaObject::invokeMethod(&bar.Timer1, "timeout");
  EXPECT_FALSE(bar.Expanded());
  EXPECT_FALSE(bar.Timer1.isActive());
}

TEST_F(LauncherSiblings, ReminderLeavesARunningNotebookAloneAndActionsClosesEveryOne) {
  auto notebook = StartSibling("Notebook"), calmoro = StartSibling("Calmoro");
  frmMain& f = Open();
  ClickIcon();
  QTest::mouseClick(Bar().btnd[0], Qt::LeftButton);
  EXPECT_TRUE(Runs("Notebook")) << "a second Notebook ends at once, the first stays";
  EXPECT_FALSE(Runs("Calmoro"));

  QTest::mouseClick(Bar().btnd[2], Qt::LeftButton);
  EXPECT_FALSE(Runs("Notebook"));
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.Calendar->isVisible());
  EXPECT_EQ(HideOnClose, -1);
}

TEST_F(LauncherSiblings, AProgramThatFailsToStartIsReportedAndClosesNothing) {
  const struct {
    int button;
    const char* program;
    const char* running;  // one the button would otherwise close
  } cases[] = {{1, "Editor", "Calmoro"}, {3, "Calmoro", "Notebook"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    boxes.clear();
    frmMain& f = Open();
    QTest::mouseClick(Bar().btnd[2], Qt::LeftButton);  // the Actions window in view
    auto sibling = StartSibling(c.running);
    QFile::remove(folder->file(c.program));
    ClickIcon();
    QTest::mouseClick(Bar().btnd[c.button], Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(c.program));
    EXPECT_TRUE(Runs(c.running));
    EXPECT_TRUE(f.isVisible()) << "nothing hidden for a program that is not there";
    form.reset();
    ResetTavrinoState();
  }
}

TEST_F(Launcher, DragEndIsClampedToTheScreenAndSavedInTwips) {
  const int screenW = platform::ScreenWidthTwips(), screenH = platform::ScreenHeightTwips();
  const struct {
    bool expanded;
    QPoint at;  // twips
    int left, top;
  } cases[] = {
      {false, {1500, 450}, 1500, 450},
      {false, {30000, -750}, screenW - 585, 0},
      {false, {-450, 75000}, 0, screenH - 645 - 600},
      {true, {10500, 150}, screenW - 4710, 150},  // the open bar's width counts
  };
  frmMain& f = Open();
  (void)f;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    if (Bar().Expanded() != c.expanded) ClickIcon();
    Bar().MoveFormEnded(c.at);
    EXPECT_EQ(Setting("fmenul"), QString::number(c.left));
    EXPECT_EQ(Setting("fmenut"), QString::number(c.top));
    EXPECT_EQ(Bar().pos(), QPoint(TwipsToPixels(c.left), TwipsToPixels(c.top)));
    Bar().Form_Activate();  // the next activation restores it, collapsed
    EXPECT_EQ(Bar().pos(), QPoint(TwipsToPixels(c.left), TwipsToPixels(c.top)));
    EXPECT_FALSE(Bar().Expanded());
  }
}

// The window manager may push the open bar aside to keep it whole on the screen; closed, by the
// icon or by the timer, the bar stands where the user put it again.
TEST_F(Launcher, ClosesWhereTheUserPutItAfterTheWindowManagerPushedItOpen) {
  WriteSettings({{"fmenul", "1500"}, {"fmenut", "450"}});
  Open();
  for (bool byTimer : {false, true}) {
    SCOPED_TRACE(byTimer ? "timer" : "icon");
    ClickIcon();
    ASSERT_TRUE(Bar().Expanded());
    Bar().move(40, 30);  // the window manager's push
    if (byTimer) QMetaObject::invokeMethod(&Bar().Timer1, "timeout");
    else ClickIcon();
    EXPECT_FALSE(Bar().Expanded());
    EXPECT_EQ(Bar().pos(), QPoint(100, 30));
  }
  EXPECT_EQ(Setting("fmenul"), "1500");
}

TEST_F(Launcher, StaysReachableWhateverItsSavedPlaceOrACloseRequest) {
  WriteSettings({{"fmenul", "99000"}, {"fmenut", "99000"}});  // saved on a larger screen
  frmMain& f = Open();
  const QRect screen(0, 0, TwipsToPixels(platform::ScreenWidthTwips()), TwipsToPixels(platform::ScreenHeightTwips()));
  EXPECT_TRUE(screen.contains(Bar().geometry()));
  EXPECT_EQ(Setting("fmenul"), "99000") << "only a drag writes the place";

  Bar().close();  // Alt+F4 on the bar
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_FALSE(f.Ended());
  f.Tray->mPopExit->trigger();
  EXPECT_TRUE(Bar().isHidden());
}

TEST_F(Launcher, PressOnTheBackgroundDragsTheBarAndSavesWhereItRests) {
  WriteSettings({{"fmenul", "99000"}, {"fmenut", "-900"}});
  Open();
  const QPoint background(20, 4);  // inside the tile, above the icon
  ASSERT_EQ(Bar().childAt(background), nullptr);
  QTest::mousePress(&Bar(), Qt::LeftButton, {}, background);
  QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, background);
  EXPECT_EQ(Setting("fmenul"), QString::number(platform::ScreenWidthTwips() - 585));
  EXPECT_EQ(Setting("fmenut"), "0");
}

}  // namespace

namespace {

TEST_F(Launcher, ComingBackFromAnotherTavrinoWindowCollapsesItButNotFromItsOwnMenu) {
  frmMain& f = Open();
  QTest::mouseClick(Bar().btnd[2], Qt::LeftButton);  // the Actions window in view
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  ClickIcon();
  ASSERT_TRUE(Bar().Expanded());

  QTest::mousePress(Bar().Image1, Qt::RightButton);  // the launcher menu, then back to the bar
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Tray->mnuMenu));
  form->Tray->mnuMenu->hide();
  Bar().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Bar()));
  // The activation waits a moment for a press that may have brought it.
  EXPECT_FALSE(harness::WaitUntil([&] { return !Bar().Expanded(); }, 1000)) << "a pop-up menu is no other window";

  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  Bar().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Bar()));
  EXPECT_TRUE(harness::WaitUntil([&] { return !Bar().Expanded(); }));
}

}  // namespace
