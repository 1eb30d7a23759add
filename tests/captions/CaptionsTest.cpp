// Every window of every program, opened with the first-run settings: no caption is cut.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "common/About.h"
#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "dayview/frmMain.h"
#include "editor/ExpRec.h"
#include "editor/ImpRec.h"
#include "editor/frmMain.h"
#include "monthview/cal.h"
#include "monthview/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/speech.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmMain.h"
#include "tavrino/frmTestOnly.h"
#include "settings/Selection2.h"
#include "settings/Selection2b.h"
#include "setapp/SetProgram.h"
#include "slideshow/frmMain.h"
#include "tests/captions/CaptionRoom.h"
#include "tests/support/Harness.h"
#include "tests/support/OpenWindows.h"
#include "welcome/Form1.h"
#include "welcome/frmRegion.h"

namespace {

// The offscreen platform complains about masks, raising and fades; nothing else is dropped.
const QtMessageHandler kPreviousHandler = qInstallMessageHandler(
    [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
      // Only messages that start with this text are dropped; every other message goes on to the
      // handler that was in place before this one was installed.
      if (message.startsWith("This plugin does not support")) return;
      kPreviousHandler(type, context, message);
    });

// A voice that says nothing and returns at once, so the slideshow can speak and wait on its speech
// without sound or delay in the test.
class Silent : public platform::Voice {
 public:
  void Speak(const QString&) override {}
  void WaitUntilDone() override {}
};

// The windows of one row, kept alive until the row ends; each is checked as it stands when named.
struct Opened {
  // Holding shared owners keeps every window of a row alive until the Opened object is destroyed
  // at the end of the test body. Own returns a reference so a row can keep working with the window
  // it has just opened.
  std::vector<std::shared_ptr<QObject>> owners;
  // The count rises before the asserts, so a Check that fails still counts. The test requires at
  // least one Check, so a row that opens windows but never checks them fails.
  int checked = 0;
  template <typename T>
  T& Own(std::shared_ptr<T> owner) {
    owners.push_back(owner);
    return *owner;
  }
  void Check(QWidget* window) {
    // Pending events are handled first, so layouts and show events have settled before any caption
    // is measured.
    QCoreApplication::processEvents();
    ++checked;
    // An ASSERT in this void helper returns only from Check, not from the whole row, so later
    // checks in the same row still run.
    ASSERT_TRUE(window) << "no window";
    ASSERT_TRUE(window->isVisible()) << window->metaObject()->className();
    // With CAPTION_DUMP set, each caption's control, text and needed width against available width
    // is printed, whether or not it fits.
    if (qEnvironmentVariableIsSet("CAPTION_DUMP"))
      for (const auto& c : captions::CaptionsOf(window))
        printf("%s | %s | %d/%d\n", qPrintable(c.control), qPrintable(c.text), c.need.width(), c.room.width());
    // CutCaptions gives a text naming every caption that does not fit, so an empty string means
    // all fit. On failure the message adds the window's class, title and size.
    EXPECT_EQ(captions::CutCaptions(window).toStdString(), "")
        << window->metaObject()->className() << " \"" << window->windowTitle().toStdString() << "\" " << window->width()
        << "x" << window->height();
  }
};

// One test case: a name, which also becomes the gtest name, and a function that opens windows and
// checks each of them through Opened.
struct Row {
  const char* name;
  std::function<void(Opened&)> open;
};
// gtest calls PrintTo to show the parameter, so its output shows the row's name instead of the raw
// bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The state is reset first, then load, activation and one tick of each timer run by hand in that
// order. The window reaches its running state without waiting on real timers.
std::shared_ptr<tavrino::frmMain> Tavrino() {
  ResetTavrinoState();
  auto f = std::make_shared<tavrino::frmMain>();
  f->Form_Load();
  f->Form_Activate();
  f->Timer1_Tick();
  f->Timer2_Tick();
  return f;
}

// The press lands on the icon's top-left pixel and the release falls just outside it, at (-1, -1)
// in the icon's own coordinates. The row that uses this expects the launcher bar to be expanded
// afterwards.
void ClickLauncherIcon(frmTestOnly& bar) {
  QTest::mousePress(bar.Image1, Qt::LeftButton, {}, QPoint(0, 0));
  QTest::mouseRelease(bar.Image1, Qt::LeftButton, {}, QPoint(-1, -1));
}

// "fsrebig" is written before the window is constructed; the rows pass "0" for the compact layout
// and "1" for the tall one. The window is then shown and activated, and Timer2 ticks once by hand.
std::shared_ptr<editor::frmMain> Editor(const QString& tall = "0") {
  WriteIni("fsrebig", tall);
  auto f = std::make_shared<editor::frmMain>();
  f->show();
  f->pActiv();
  f->Timer2_Timer();
  return f;
}

std::shared_ptr<notebook::frmMain> Notebook() { return support::OpenNotebook(); }

std::shared_ptr<monthview::frmMain> Calmoro() {
  auto f = std::make_shared<monthview::frmMain>();
  f->ShowWindows();
  f->Form_Activate();
  f->Timer2_Timer();
  return f;
}

// With the first-run settings the show runs off the screen; here it runs on the window.
std::shared_ptr<slideshow::frmMain> Vistrel() {
  // The ports replace the outside world. The screen height is fixed at 12000, a beep does nothing,
  // speech is silent, and starting a program reports success without starting anything.
  WriteIni("vsshappear", "2");
  slideshow::SlidePorts ports;
  ports.screenHeight = [] { return 12000; };
  ports.beep = [] {};
  ports.makeVoice = [] { return std::make_unique<Silent>(); };
  ports.startProgram = [](const QString&) { return true; };
  auto f = std::make_shared<slideshow::frmMain>(ports);
  f->Form_Load();
  f->Form_Activate();
  f->show();
  return f;
}

// The settings dialog as the Editor opens it, on the given tab (1-based).
void SettingsOnTab(Opened& o, int tab) {
  // The dialog is reached the way a user reaches it, through the Editor's settings menu. The
  // 1-based tab number becomes the tab strip's 0-based index, so tab 1 is index 0.
  auto& editor = o.Own(Editor());
  editor.mnuSett_Click();
  editor.Selection2->TabStrip1->setCurrentIndex(tab - 1);
  o.Check(editor.Selection2);
}

const Row kRows[] = {
    {"Tavrino: Actions and calendar windows",
     [](Opened& o) {
       auto& f = o.Own(Tavrino());
       QTest::mouseClick(f.Launcher->btnd[2], Qt::LeftButton);  // "Actions"
       o.Check(&f);
       o.Check(f.Calendar);
     }},
    {"Tavrino: the launcher bar expanded",
     [](Opened& o) {
       auto& f = o.Own(Tavrino());
       ClickLauncherIcon(*f.Launcher);
       o.Check(f.Launcher);
     }},
    {"Editor: compact", [](Opened& o) { o.Check(&o.Own(Editor("0"))); }},
    {"Editor: tall", [](Opened& o) { o.Check(&o.Own(Editor("1"))); }},
    {"Editor: every kind",
     [](Opened& o) {
       auto& f = o.Own(Editor());
       // One window is checked after each of the first 12 choices of cboDate, so this row alone
       // counts 12 checks.
       for (int kind = 0; kind < 12; ++kind) {
         f.cboDate->setCurrentIndex(kind);
         o.Check(&f);
       }
     }},
    {"Editor: export",
     [](Opened& o) {
       auto& f = o.Own(Editor());
       f.mnuExpRec_Click();
       o.Check(&f.ExportDialog());
     }},
    {"Editor: import",
     [](Opened& o) {
       auto& f = o.Own(Editor());
       f.mnuImRec_Click(0);
       o.Check(&f.ImportDialog());
     }},
    {"Settings dialog: tab 1", [](Opened& o) { SettingsOnTab(o, 1); }},
    {"Settings dialog: tab 2", [](Opened& o) { SettingsOnTab(o, 2); }},
    {"Settings dialog: tab 3", [](Opened& o) { SettingsOnTab(o, 3); }},
    {"Settings dialog: tab 4", [](Opened& o) { SettingsOnTab(o, 4); }},
    {"Settings dialog: tab 5", [](Opened& o) { SettingsOnTab(o, 5); }},
    {"Settings dialog: tab 6", [](Opened& o) { SettingsOnTab(o, 6); }},
    {"Settings dialog: tab 7", [](Opened& o) { SettingsOnTab(o, 7); }},
    {"Editor: local settings",
     [](Opened& o) {
       auto& f = o.Own(Editor());
       f.mnuSett2_Click();
       o.Check(f.Selection2b);
     }},
    {"Notebook and its calendar",
     [](Opened& o) {
       auto& f = o.Own(Notebook());
       o.Check(&f);
       o.Check(f.Calendar);
     }},
    {"Calmoro: month mode and Kind of records",
     [](Opened& o) {
       auto& f = o.Own(Calmoro());
       o.Check(&f);
       o.Check(f.Kinds);
     }},
    {"Calmoro: day mode and Kind of records",
     [](Opened& o) {
       auto& f = o.Own(Calmoro());
       // After this call the row expects the view in day mode, and it checks both windows again.
       f.Command3_MouseDown();
       o.Check(&f);
       o.Check(f.Kinds);
     }},
    {"Vistrel: the show and after it",
     [](Opened& o) {
       auto& f = o.Own(Vistrel());
       o.Check(&f);
       // Timer2 ticks once, then Timer4 ticks by hand for as long as it stays active. The second
       // check sees the window after the show.
       f.Timer2_Tick();
       while (f.Timer4.isActive()) f.Timer4_Tick();
       o.Check(&f);
     }},
    {"Set",
     [](Opened& o) {
       std::shared_ptr<settings::Selection2> set = setapp::ShowSetDialog();
       o.Check(&o.Own(set));
     }},
    {"Halvane: welcome and hint",
     [](Opened& o) {
       QFile::remove(SettingsFile);  // the welcome comes only before the first run
       // The welcome window is built with a callback that does nothing. Form_Load must report
       // success before the window is shown.
       auto& w = o.Own(std::make_shared<welcome::frmRegion>([] {}));
       ASSERT_TRUE(w.Form_Load());
       w.show();
       o.Check(&w);
       w.Timer2_Timer();
       // Timer2 ticks once and Timer1 ten times before the welcome is checked again. Timer3 then
       // brings up the hint window, which is checked last.
       for (int tick = 1; tick <= 10; ++tick) w.Timer1_Timer();
       o.Check(&w);
       w.Timer3_Timer();
       o.Check(w.HintWindow());
     }},
    {"About",
     [](Opened& o) {
       auto& editor = o.Own(Editor());
       // The About box is opened through the Editor's own About item, and ShowAbout returns the
       // box so it can be checked.
       o.Check(common::ShowAbout(editor.mnuAbout));
     }},
};

class Captions : public ::testing::TestWithParam<Row> {
 protected:
  // Each test gets a fresh program folder, and the settings file path is derived from it. The
  // listed programs are replaced through the harness's replaceWithRecorder. The clock is fixed at
  // 16 March 2024, 10:00:10, so the 11:00 and 12:00 records are still ahead today and the record
  // dated the 30th falls in this month. Every message box is answered Ok.
  void SetUp() override {
    platform::SetProgramFolder(folder.path());
    common::SetSettingsFileFromProgramFolder();
    for (const char* p : {"m", "m2", "Editor", "Set", "Notebook", "Calmoro", "Vistrel", "Tavrino"})
      folder.replaceWithRecorder(p);
    platform::SetClock(QDateTime(QDate(2024, 3, 16), QTime(10, 0, 10)));
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxCall&) { return QMessageBox::Ok; });
    QList<std::pair<QString, QString>> keys;
    // Every default key and value is written in one call. The ASSERT stops the test here if that
    // write fails.
    for (const auto& d : common::DefaultSettings()) keys.append(std::pair<QString, QString>(d.key, d.value));
    ASSERT_TRUE(WriteIniAll(keys));
    // Records later today and a dated one this month, so the views show their record captions too.
    folder.writeFile("list0.rdf", "11:0011:00*%*shm00Later today*%*12:0012:00*%*shm00Noon*%*\r\n");
    folder.writeFile("list0r.rdf", "11:00*%*00Later today*%*12:00*%*00Noon*%*\r\n");
    folder.writeFile("list8r.rdf", "202403300800*%*11thirtieth*%*\r\n");
  }
  void TearDown() override {
    // The fixed clock and the message-box answerer are cleared, so later tests do not inherit
    // them.
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }
  harness::ProgramFolder folder;
};

TEST_P(Captions, EveryCaptionFitsItsControl) {
  Opened opened;
  GetParam().open(opened);
  // A row that reached no Check would otherwise pass without testing anything.
  EXPECT_GT(opened.checked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, Captions, ::testing::ValuesIn(kRows), [](const auto& info) {
  // Each run of characters other than letters and digits becomes one underscore, as gtest names
  // require. For example, "Editor: compact" becomes "Editor_compact".
  QString name = info.param.name;
  name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
  return name.toStdString();
});

}  // namespace
