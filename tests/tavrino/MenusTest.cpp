// What Tavrino takes from the foundation: the start-at-log-on item in both of its menus, the About
// box, the help file on F1, and the closing of the sibling programs when it ends.
#include <QTemporaryDir>
#include <QTest>

#include "common/RunMenu.h"
#include "dayview/cal.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/TrayI.h"
#include "tavrino/frmTestOnly.h"
#include "tests/common/OpenedUrls.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

// Each test gets its own XDG_CONFIG_HOME in a temporary folder, so the start-at-log-on entry is
// written, read and removed under that folder's autostart directory and never in the user's own
// configuration.
class Menus : public TavrinoFixture {
 protected:
  void SetUp() override {
    TavrinoFixture::SetUp();
    // The previous value is kept so that TearDown can put it back; without that, later tests would
    // look for their configuration in a folder that is already deleted.
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    // The run-menu guard is set back to zero here so that whatever this test's menus left in it
    // does not reach the next test.
    common::RunMenuGuard = 0;
    TavrinoFixture::TearDown();
  }
  // Path of the autostart desktop entry named after the Tavrino executable; both cases expect it
  // to hold the program's full path in the program folder.
  QString Entry() const { return config.filePath("autostart/" + TavrinoFileName() + ".desktop"); }

  QTemporaryDir config;

 private:
  QByteArray oldConfig_;
};

// Each case starts with no entry, so the mark is clear and the first trigger creates the entry. A
// second trigger removes it. The window is destroyed at the end of each case, so the next case
// opens a fresh one.
TEST_F(Menus, BothActivateItemsShowAndSwitchTavrinosOwnEntry) {
  const struct {
    const char* name;
    std::function<QMenu*(frmMain&)> open;  // pops the menu up as the user does
    std::function<QAction*(frmMain&)> item;
  } cases[] = {
      {"Menu button",
       [](frmMain& f) {
         QTest::mouseClick(f.bMenu, Qt::LeftButton);
         return f.mnuMenu;
       },
       [](frmMain& f) { return f.mnuActivate; }},
      {"right click on the launcher icon",
       [](frmMain& f) {
         QTest::mousePress(f.Launcher->Image1, Qt::RightButton);
         return f.Tray->mnuMenu;
       },
       [](frmMain& f) { return f.Tray->mnuActivate; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Entry());
    frmMain& f = Open();
    QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
    QMenu* menu = c.open(f);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(c.item(f)->isChecked());
    c.item(f)->trigger();
    ASSERT_TRUE(QFile::exists(Entry()));
    QFile entry(Entry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(QFile::encodeName(folder->file(TavrinoFileName()))));
    menu->hide();

    // The mark is cleared by hand so it no longer matches the file. Only rereading the entry when
    // the menu opens can make it checked again.
    c.item(f)->setChecked(false);
    menu = c.open(f);
    EXPECT_TRUE(c.item(f)->isChecked()) << "the mark follows the entry each time the menu opens";
    c.item(f)->trigger();
    EXPECT_FALSE(QFile::exists(Entry()));
    menu->hide();
    form.reset();
  }
}

// A right click on the launcher picture opens the launcher menu, whose info item copies the status
// line Label[4]. A right click on btnd[1] opens the stop/start menu and, as the recorder folder
// shows, starts no program.
TEST_F(Menus, LauncherMenusCarryTheStatusLineAndTheRunState) {
  WriteEveryday({{"11:00", "11:00", "Later"}});
  frmMain& f = Open();
  QTest::mousePress(f.Launcher->Image1, Qt::RightButton);
  EXPECT_TRUE(f.Tray->mnuMenu->isVisible());
  EXPECT_EQ(f.Tray->mnuInfo->text(), f.Label[4]->text());
  EXPECT_FALSE(f.Tray->mnuInfo->text().isEmpty());
  f.Tray->mnuMenu->hide();
  QTest::mousePress(f.Launcher->btnd[1], Qt::RightButton);
  EXPECT_TRUE(f.Tray->mnuStopStartAct->isVisible());
  EXPECT_TRUE(folder->started().isEmpty()) << "a right click starts nothing";
  f.Tray->mnuStopStartAct->hide();
}

// A day without records says so, in the status line and in the launcher menu, at start and after a
// reload that found none.
TEST_F(Menus, ADayWithoutRecordsSaysSoInTheStatusLineAndTheMenu) {
  // SetUp writes no list0.rdf, so the day opens with no records at all.
  frmMain& f = Open();
  EXPECT_EQ(f.Label[4]->text(), "No records in list.");
  QTest::mousePress(f.Launcher->Image1, Qt::RightButton);
  EXPECT_EQ(f.Tray->mnuInfo->text(), "No records in list.");
  f.Tray->mnuMenu->hide();

  WriteEveryday({{"11:00", "11:00", "Later"}});
  f.StartNewDay();
  EXPECT_EQ(f.Label[4]->text(), "When the time is: 11:00 the computer will show a message:");
  // An empty list file followed by a reload brings the no-records text back, so the status line is
  // worked out again on every reload and not only at start.
  folder->writeFile("list0.rdf", {});
  f.StartNewDay();
  EXPECT_EQ(f.Label[4]->text(), "No records in list.");
}

// An empty Help.chm is enough for the help path to exist. OpenedUrls records each URL instead of
// opening it, so the three routes to help must each record the same local file URL.
TEST_F(Menus, AboutAndHelp) {
  folder->writeFile("Help.chm", {});
  OpenedUrls opened;
  frmMain& f = Open();
  QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);
  f.mnuAbout->trigger();
  EXPECT_FALSE(f.mnuAbout->isEnabled()) << "disabled while the box is open";

  const QUrl help = QUrl::fromLocalFile(folder->file("Help.chm"));
  QTest::keyClick(f.List[1], Qt::Key_F1);
  QTest::keyClick(f.Calendar->MonthView1, Qt::Key_F1);
  f.mnuHelp->trigger();
  EXPECT_EQ(opened.urls, QList<QUrl>({help, help, help}));
  EXPECT_TRUE(f.isVisible()) << "F1 is no Esc";
}

// ediset is set to 0 before the start, so the expected 3 can only have been written while Tavrino
// was ending.
TEST_F(Menus, EndingTavrinoClosesTheSiblingsThroughTheirClosing) {
  for (const char* p : {"Notebook", "Calmoro"}) UseRealProgram(p);
  Set("ediset", "0");
  harness::Program notebook(*folder, "Notebook"), calmoro(*folder, "Calmoro");
  ASSERT_TRUE(notebook.waitUntilReady());
  ASSERT_TRUE(calmoro.waitUntilReady());
  frmMain& f = Open();
  f.Tray->mPopExit->trigger();
  EXPECT_TRUE(f.Ended());
  EXPECT_FALSE(Runs("Notebook"));
  EXPECT_FALSE(Runs("Calmoro"));
  EXPECT_EQ(Setting("ediset"), "3");
}

}  // namespace
