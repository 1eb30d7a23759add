// Roads to a save: whoever started the program that saves (the launcher bar, "(Add  Edit)", the user
// by hand, before or after Tavrino was started again), in whatever order the user opened and closed
// programs before, Tavrino hears of the save as it is written and a saved record fires. Tavrino's
// forms run here, the programs it starts and closes are the real ones.
#include <signal.h>

#include <algorithm>
#include <cstdlib>

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "editor/XPButton.h"
#include "editor/frmMain.h"
#include "platform/closeprogram.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmTestOnly.h"
#include "settings/SettingsKeys.h"
#include "tests/support/XSession.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

const QStringList kSiblings = {"Editor", "Notebook", "Calmoro", "Vistrel", "Set"};

struct Button {
  const char* name;
  int index;            // in the bar; -1 the Actions window's "(Add  Edit)"
  const char* program;  // the program it starts, nullptr none
};

const Button kButtons[] = {{"Reminder", 0, "Notebook"}, {"Editor", 1, "Editor"}, {"Actions", 2, nullptr},
                           {"M", 3, "Calmoro"},         {"S", 4, "Vistrel"},     {"(Add  Edit)", -1, "Editor"}};

const Button& ButtonNamed(const QString& name) {
  for (const Button& b : kButtons)
    if (name == b.name) return b;
  ADD_FAILURE() << "no button " << name.toStdString();
  return kButtons[0];
}

// Programs the user opened by hand, then the buttons clicked in this order.
struct Road {
  QStringList byHand, clicks;
};

class LauncherRoad : public TavrinoFixture {
 protected:
  void SetUp() override {
    TavrinoFixture::SetUp();
    for (const QString& p : kSiblings) UseRealProgram(p);
  }
  void TearDown() override {
    for (const QString& p : kSiblings) platform::CloseProcessesRunning(folder->file(p), 0);
    TavrinoFixture::TearDown();
  }

  // A program the user opened by hand, outside the launcher.
  void OpenByHand(const QString& program) {
    byHand_.push_back(std::make_unique<harness::Program>(*folder, program));
    ASSERT_TRUE(byHand_.back()->waitUntilReady()) << program.toStdString();
  }

  // One click as the user makes it: the program it starts is up before anything else happens.
  void Click(const QString& name) {
    const Button& b = ButtonNamed(name);
    frmTestOnly& bar = *form->Launcher;
    if (b.index < 0) {
      ASSERT_TRUE(form->isVisible()) << "the Actions window is not in view";
      QTest::mouseClick(form->btn[0], Qt::LeftButton);
    } else {
      if (!bar.Expanded()) QTest::mouseClick(bar.Image1, Qt::LeftButton);
      ASSERT_TRUE(bar.btnd[b.index]->isEnabled()) << name.toStdString();
      QTest::mouseClick(bar.btnd[b.index], Qt::LeftButton);
    }
    if (b.program) ASSERT_TRUE(harness::WaitUntil([&] { return Ready(b.program); }, 15000)) << b.program;
  }

  // The Editor's own form enters a record of the current minute and presses " Stand by ", in the
  // place of the Editor program that the launcher started: that one ends first, as two Editors of
  // one folder never run at once (a second start ends at once), and one still loading its lists
  // would take the other's save in progress for one that was stopped.
  void SaveInTheEditor(const QString& text) {
    for (pid_t pid : platform::ProcessesRunning(folder->file("Editor"))) ::kill(pid, SIGKILL);
    ASSERT_TRUE(harness::WaitUntil([&] { return !Runs("Editor"); }));
    QPointer<editor::frmMain> editor = new editor::frmMain;
    editor->show();
    editor->pActiv();
    editor->Timer2_Timer();
    editor->cboDate->setCurrentIndex(0);  // Everyday; the times stand at the current minute
    editor->Text1->setFocus();
    QTest::keyClicks(editor->Text1, text);
    QTest::mouseClick(editor->btn[0], Qt::LeftButton);
    QTest::mouseClick(editor->btnn[0], Qt::LeftButton);
    ASSERT_TRUE(harness::WaitUntil([&] { return !editor || !editor->isVisible(); }, 3000));
    delete editor.data();
    ASSERT_TRUE(folder->readFile("list0.rdf").contains(text.toUtf8())) << "the Editor did not save";
  }

  void Travel(const Road& road) {
    for (const QString& p : road.byHand) OpenByHand(p);
    Open();
    for (const QString& b : road.clicks) Click(b);
    QFile::remove(folder->file("started.log"));
  }

  // Nothing but Tavrino's event loop runs meanwhile: it hears of the save by itself.
  void ExpectFired(const QString& text) {
    EXPECT_TRUE(harness::WaitUntil([&] { return MessageFields().value(13) == text; }, 5000))
        << "not fired; the change signal holds " << Setting("ediset").toStdString();
    // A sibling's late close signal may follow the save; Tavrino takes that too.
    EXPECT_TRUE(harness::WaitUntil([&] { return Setting("ediset") == "0"; }, 5000)) << Setting("ediset").toStdString();
    EXPECT_TRUE(harness::WaitUntil([&] { return !folder->started().isEmpty(); })) << "no message window started";
  }

  // A settings dialog's Save that gives Saturdays back to the Everyday records ("1" from a dialog
  // of the Editor, Notebook or Calmoro, "4" from Set): applied, it loads today again.
  static void SaveSundayAsTheOnlyWeekendDay(const QString& signal) {
    settings::DialogValues v = settings::LoadDialogValues();
    v.weekend[0] = 1;  // Sunday
    settings::PrepareForSave(v);
    settings::WriteSaved(settings::SaveWrites(v, signal));
  }

  void Reset() {
    form.reset();
    for (const QString& p : kSiblings) platform::CloseProcessesRunning(folder->file(p), 0);
    byHand_.clear();
    QFile::remove(folder->file("m.rdf"));
  }

  std::vector<std::unique_ptr<harness::Program>> byHand_;
};

TEST_F(LauncherRoad, ARecordSavedAfterAnySequenceOfButtonsIsLoadedAndFires) {
  const Road roads[] = {
      {{}, {"Reminder", "Editor"}},
      {{"Calmoro"}, {"S", "Editor"}},
      {{}, {"M", "S", "Editor"}},
      {{"Notebook", "Calmoro", "Vistrel"}, {"Editor"}},
      {{"Editor"}, {"Reminder", "Editor"}},  // an Editor left open unsaved
      {{}, {"Editor", "Editor"}},
      {{}, {"Actions", "Reminder", "Editor"}},
      {{}, {"Reminder", "M", "Actions", "(Add  Edit)"}},
      {{"Notebook"}, {"Actions", "(Add  Edit)"}},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE((r.byHand.join('+') + " | " + r.clicks.join(", ")).toStdString());
    WriteSettings({{"ssact", "0"}, {"ediset", "0"}});
    WriteEveryday({{"11:00", "11:00", "Later today"}});  // "S" opens only with records today
    Travel(r);
    if (HasFatalFailure()) return;
    SaveInTheEditor("Stand up");
    if (HasFatalFailure()) return;
    ExpectFired("Stand up");
    Reset();
  }
}

// A second save in the minute the first saved record fired: only what it added goes out, one message
// interval after the first, and the first is not sent again.
TEST_F(LauncherRoad, ASecondSaveInTheSameMinuteSendsOnlyTheRecordItAdded) {
  WriteSettings({{"ssact", "0"}, {"ediset", "0"}, {"interval1", "1"}});
  WriteEveryday({{"11:00", "11:00", "Later today"}});
  Travel({{}, {"Reminder", "Editor"}});
  if (HasFatalFailure()) return;
  SaveInTheEditor("Stand up");
  if (HasFatalFailure()) return;
  ExpectFired("Stand up");
  Click("Editor");
  if (HasFatalFailure()) return;
  SaveInTheEditor("Sit down");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(harness::WaitUntil([&] { return folder->started().size() >= 2; }, 5000));
  QTest::qWait(1500);  // longer than the message interval: nothing more comes
  EXPECT_EQ(folder->started().size(), 2) << folder->started().join(", ").toStdString();
  EXPECT_EQ(MessageFields().value(13), "Sit down");
  Reset();
}

// A settings Save in the program the user ended in gives Saturdays back to the Everyday records:
// Tavrino applies it, loads today again and fires the record of this minute.
TEST_F(LauncherRoad, ASettingsSaveInTheLastProgramOpenedIsApplied) {
  const Road roads[] = {
      {{}, {"Reminder", "Editor"}},
      {{"Calmoro"}, {"S", "M"}},
      {{}, {"M", "Reminder"}},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE((r.byHand.join('+') + " | " + r.clicks.join(", ")).toStdString());
    WriteSettings({{"ssact", "0"}, {"ediset", "0"}, {"w1", "7"}});  // 2024-03-16 is a Saturday
    WriteEveryday({{"10:00", "10:00", "Back on Saturdays"}});
    folder->writeFile("list6.rdf", "11:0011:00*%*shm00Later today*%*\r\n");  // a Saturday record for "S"
    Travel(r);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MessageFields().isEmpty());
    SaveSundayAsTheOnlyWeekendDay("1");
    ExpectFired("Back on Saturdays");
    Reset();
  }
}

// Every save reaches Tavrino, whoever started the program that saves: the launcher bar (or, for Set,
// the Actions window's menu), "(Add  Edit)", the user by hand while Tavrino waits, or by hand before
// Tavrino ended unasked (a crash, a kill) and was started again. Records saved fire; a settings
// Save is applied and loads today again. Only Set started from the menu shows the windows again.
TEST_F(LauncherRoad, EverySaveReachesTavrinoWhoeverStartedTheProgramThatSaves) {
  enum class Saves { Records, Dialog, Set };
  enum class Starter { Launcher, AddEdit, ByHand, ByHandThenRestart };
  const struct {
    Starter starter;
    Saves saves;
    const char* program;
    QStringList clicks;
  } roads[] = {
      {Starter::Launcher, Saves::Records, "Editor", {"Editor"}},
      {Starter::Launcher, Saves::Dialog, "Calmoro", {"M"}},
      {Starter::Launcher, Saves::Set, "Set", {}},
      {Starter::AddEdit, Saves::Records, "Editor", {"Actions", "(Add  Edit)"}},
      {Starter::AddEdit, Saves::Dialog, "Editor", {"Actions", "(Add  Edit)"}},
      {Starter::ByHand, Saves::Records, "Editor", {}},
      {Starter::ByHand, Saves::Dialog, "Notebook", {}},
      {Starter::ByHand, Saves::Set, "Set", {}},
      {Starter::ByHandThenRestart, Saves::Records, "Editor", {}},
      {Starter::ByHandThenRestart, Saves::Dialog, "Calmoro", {}},
      {Starter::ByHandThenRestart, Saves::Set, "Set", {}},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(testing::Message() << "starter " << int(r.starter) << ", " << r.program << " saves " << int(r.saves));
    QFile::remove(folder->file("list0.rdf"));
    if (r.saves == Saves::Records) {
      WriteSettings({{"ssact", "0"}, {"ediset", "0"}});
    } else {
      WriteSettings({{"ssact", "0"}, {"ediset", "0"}, {"w1", "7"}});  // 2024-03-16 is a Saturday
      WriteEveryday({{"10:00", "10:00", "Back on Saturdays"}});
    }
    if (r.starter == Starter::ByHandThenRestart) OpenByHand(r.program);
    Open();
    for (const QString& b : r.clicks) Click(b);
    if (r.starter == Starter::Launcher && r.saves == Saves::Set) {
      QTest::mouseClick(form->Launcher->btnd[2], Qt::LeftButton);  // "Actions"
      form->mnuSett->trigger();
      ASSERT_TRUE(harness::WaitUntil([&] { return Ready("Set"); }, 15000));
    }
    if (r.starter == Starter::ByHand) OpenByHand(r.program);
    if (r.starter == Starter::ByHandThenRestart) {
      form.reset();  // ended without its unload: the programs it might have closed stay open
      ResetTavrinoState();
      Open();
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MessageFields().isEmpty());
    const bool windowsShownBefore = form->isVisible();

    if (r.saves == Saves::Records) {
      SaveInTheEditor("Stand up");
      if (HasFatalFailure()) return;
    } else {
      SaveSundayAsTheOnlyWeekendDay(r.saves == Saves::Set ? "4" : "1");
    }
    ExpectFired(r.saves == Saves::Records ? "Stand up" : "Back on Saturdays");
    const bool setFromTheMenu = r.starter == Starter::Launcher && r.saves == Saves::Set;
    EXPECT_EQ(form->isVisible(), windowsShownBefore || setFromTheMenu);
    EXPECT_FALSE(form->WaitsForSet());
    Reset();
  }
}

// A road under a real window manager: the real Tavrino, Notebook and Editor, the bar and the Editor
// driven with the mouse and keys as the user does. The road begins with "Reminder" (Notebook then
// has the focus) or with "Actions" (Tavrino's own window has it when "Editor" is clicked).
struct OnScreenButton {
  const char* name;
  int left;             // pixels in the bar
  const char* program;  // nullptr: the Actions window
};

const OnScreenButton kOnScreen[] = {{"Reminder", 720 / 15 + 30, "Notebook"},
                                    {"Editor", 2500 / 15 + 28, "Editor"},
                                    {"Actions", 3650 / 15 + 28, nullptr}};

// The folder of a road on screen: the bar at 23, 15 pixels; the main windows clear of it, below
// (the compact layout keeps them there), since the bar is no top-most window and a program started
// from it would cover it. The message windows, Set and Halvane only note their start.
void SetUpOnScreen(harness::ProgramFolder& folder) {
  for (const char* p : {"m", "m2", "Set", "Halvane"}) folder.replaceWithRecorder(p);
  folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"ediset", "0"}, {"fmenul", "345"}, {"fmenut", "225"},
                        {"lpo", "3000"}, {"tpo", "3000"}, {"fsrebig", "0"}});
}

void CloseSiblings(const harness::ProgramFolder& folder) {
  for (const QString& p : kSiblings) platform::CloseProcessesRunning(folder.file(p), 0);
}

// The program's process once it is up (it catches SIGTERM), 0 before.
pid_t Ready(const harness::ProgramFolder& folder, const QString& program) {
  const std::vector<pid_t> pids = platform::ProcessesRunning(folder.file(program));
  return !pids.empty() && harness::TermIn(pids.front(), "SigCgt") ? pids.front() : 0;
}

class LauncherRoadOnScreen : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    SetUpOnScreen(folder);
  }
  void TearDown() override { CloseSiblings(folder); }

  void click(const QString& window, int px, int py) {
    x.tool("xdotool", {"mousemove", "--window", window, QString::number(px), QString::number(py), "click", "1"});
  }
  int width(const QString& window) const {
    const auto m = QRegularExpression("Width: *(\\d+)").match(x.tool("xwininfo", {"-id", window}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
  }
  pid_t ready(const QString& program) const { return Ready(folder, program); }
  // Opens the bar when it is closed and clicks the named button; what it opens must come up. Each
  // click is made once, as the user makes it.
  bool launch(const harness::Program& tavrino, const QString& bar, const QString& name) {
    const auto b =
        std::find_if(std::begin(kOnScreen), std::end(kOnScreen), [&](const auto& b) { return name == b.name; });
    if (width(bar) < kExpanded) click(bar, 19, 21);
    if (!harness::WaitUntil([&] { return width(bar) >= kExpanded; }, 5000)) return false;
    click(bar, b->left, 21);
    if (!b->program) return !x.waitForWindow(tavrino.pid(), "   ACTIONS", 15000).isEmpty();
    return harness::WaitUntil([&] { return ready(b->program) != 0; }, 15000);
  }

  // Types "Stand up" into the Editor's window as a record of its current minute, 10:00, and
  // presses " Stand by ": Tavrino loads today again and fires it within that minute.
  void SaveStandUpAndExpectItFired(const QString& editor) {
    click(editor, 370, 130);  // the message box
    x.tool("xdotool", {"type", "--delay", "30", "Stand up"});
    click(editor, 63, 427);   // "Add to List"
    click(editor, 602, 432);  // " Stand by "
    ASSERT_TRUE(harness::WaitUntil([&] { return folder.readFile("list0.rdf").contains("Stand up"); }))
        << "the Editor did not save the record";
    ASSERT_TRUE(harness::WaitUntil([&] { return !folder.started().isEmpty(); }, 10000)) << "nothing was fired";
    const QStringList fields = QString::fromUtf8(folder.readFile("m.rdf")).chopped(2).split("*%*");
    EXPECT_EQ(fields.value(0), "10:00");
    EXPECT_EQ(fields.value(13), "Stand up");
    EXPECT_TRUE(harness::WaitUntil([&] { return folder.setting("ediset") == "0"; }));
  }

  static constexpr int kExpanded = 4710 / 15;
  harness::XSession x;
  harness::ProgramFolder folder;
};

TEST_P(LauncherRoadOnScreen, ThenEditorThenStandByFiresTheNewRecord) {
  // The record is entered at the Editor's current minute, 10:00: it fires when today is loaded
  // again within that minute, which leaves nearly a minute for the road.
  harness::Program tavrino(folder, "Tavrino", QDateTime(QDate(2024, 3, 16), QTime(10, 0, 2)), x.environment());
  const QString bar = x.waitForWindow(tavrino.pid(), "");
  ASSERT_FALSE(bar.isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return x.framePlace(bar) == QPoint(23, 15); }, 5000));

  ASSERT_TRUE(launch(tavrino, bar, GetParam()));
  ASSERT_TRUE(launch(tavrino, bar, "Editor")) << "the click on \"Editor\" was lost";
  ASSERT_TRUE(harness::WaitUntil([&] { return platform::ProcessesRunning(folder.file("Notebook")).empty(); }));
  // Tavrino takes the closed Notebook's "3".
  ASSERT_TRUE(harness::WaitUntil([&] { return folder.setting("ediset") == "0"; }, 10000));

  const QString editor = x.waitForWindow(ready("Editor"), "   EDITOR");
  ASSERT_FALSE(editor.isEmpty());
  SaveStandUpAndExpectItFired(editor);
}

// The Editor opened by hand, not from the bar; Tavrino ended unasked (a crash) and started again
// while the Editor stays open. The record saved then still fires: the real programs, on screen.
TEST_F(LauncherRoadOnScreen, AnEditorOpenedByHandSavesAfterTavrinoWasStartedAgainAndTheRecordFires) {
  const QDate day(2024, 3, 16);
  auto tavrino = std::make_unique<harness::Program>(folder, "Tavrino", QDateTime(day, QTime(10, 0, 1)), x.environment());
  ASSERT_FALSE(x.waitForWindow(tavrino->pid(), "").isEmpty());
  harness::Program byHand(folder, "Editor", QDateTime(day, QTime(10, 0, 2)), x.environment());
  const QString editor = x.waitForWindow(byHand.pid(), "   EDITOR");
  ASSERT_FALSE(editor.isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return ready("Editor") != 0; }));

  ::kill(pid_t(tavrino->pid()), SIGKILL);
  ASSERT_TRUE(tavrino->waitForExit());
  tavrino = std::make_unique<harness::Program>(folder, "Tavrino", QDateTime(day, QTime(10, 0, 4)), x.environment());
  ASSERT_FALSE(x.waitForWindow(tavrino->pid(), "").isEmpty()) << "the bar of the new Tavrino";
  EXPECT_EQ(ready("Editor"), pid_t(byHand.pid())) << "the Editor stays open";

  SaveStandUpAndExpectItFired(editor);
  EXPECT_TRUE(tavrino->running());
}

// The program folder renamed while Tavrino runs, its executable with it: the bar starts its programs
// from the folder where it is now, and the Actions window's place goes into the settings file there.
TEST_F(LauncherRoadOnScreen, AfterItsFolderIsRenamedTheBarStartsItsProgramsAndThePlaceIsKept) {
  QTemporaryDir elsewhere;
  const QString boxes = elsewhere.filePath("msgbox.log");
  harness::Program tavrino(folder, "Tavrino", QDateTime(QDate(2024, 3, 16), QTime(10, 0, 2)),
                           x.environment() << "SUITE_MSGBOX_LOG=" + boxes);
  const QString bar = x.waitForWindow(tavrino.pid(), "", 30000);  // a loaded machine may take its time
  ASSERT_FALSE(bar.isEmpty());
  ASSERT_TRUE(tavrino.waitUntilReady());
  folder.rename(folder.path() + "-renamed");

  ASSERT_TRUE(launch(tavrino, bar, "Actions"));
  const QString actions = x.waitForWindow(tavrino.pid(), "   ACTIONS");
  const QPoint before = x.framePlace(actions);
  x.tool("xdotool", {"windowmove", actions, QString::number(before.x() + 90), QString::number(before.y() + 60)});
  QPoint at;
  ASSERT_TRUE(harness::WaitUntil([&] { return (at = x.framePlace(actions)) != before; })) << "not moved";
  x.tool("xdotool", {"windowactivate", "--sync", actions});
  x.tool("xdotool", {"key", "Escape"});
  ASSERT_TRUE(harness::WaitUntil([&] { return !x.mapped(actions); })) << "Esc hides the Actions window";
  EXPECT_EQ(folder.setting("lpo"), QString::number(at.x() * 15));
  EXPECT_EQ(folder.setting("tpo"), QString::number(at.y() * 15));

  EXPECT_TRUE(launch(tavrino, bar, "Editor")) << "the Editor did not start";
  QFile said(boxes);
  EXPECT_FALSE(said.exists()) << (said.open(QIODevice::ReadOnly) ? said.readAll().toStdString() : "");
}

INSTANTIATE_TEST_SUITE_P(FirstButton, LauncherRoadOnScreen, ::testing::Values("Reminder", "Actions"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The bar under each window manager our users run, seen on the screen as the user sees it: closed,
// only its icon; opened by the icon, its five buttons; and the first click after "Actions", and
// after "M", acts. The programs it starts are the real ones, their windows clear of the bar.
class LauncherOnEveryWindowManager : public ::testing::TestWithParam<harness::WindowManager> {
 protected:
  // A button of the bar, pixels within the bar.
  struct Face {
    const char* name;
    QRect place;
  };
  static constexpr QPoint kBar{23, 15};
  static inline const Face kFaces[] = {{"Reminder", {48, 11, 61, 19}}, {"M", {115, 14, 16, 16}},
                                       {"S", {133, 14, 16, 16}},       {"Editor", {166, 11, 57, 19}},
                                       {"Actions", {243, 11, 57, 19}}};

  void SetUp() override {
    if (!x.usable()) GTEST_SKIP() << x.why().toStdString();
    ASSERT_TRUE(x.failure().isEmpty()) << x.failure().toStdString();
    SetUpOnScreen(folder);
  }
  void TearDown() override { CloseSiblings(folder); }

  void click(QPoint inBar) const {
    const QPoint at = kBar + inBar;
    x.tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }
  static QPoint middleOf(const Face& f) { return f.place.center(); }
  const Face& face(const QString& name) const {
    return *std::find_if(std::begin(kFaces), std::end(kFaces), [&](const Face& f) { return name == f.name; });
  }
  // The buttons whose face the screen shows: the light green of a button, or the grey of "S" while
  // it is disabled, just inside its left edge (its caption stands in the middle).
  QStringList facesShown() const {
    const QImage screen = x.screen();
    QStringList shown;
    for (const Face& f : kFaces) {
      const QColor c = screen.pixelColor(kBar + QPoint(f.place.left() + 3, f.place.center().y()));
      auto near = [&](const QColor& design) {
        return std::abs(c.red() - design.red()) <= 16 && std::abs(c.green() - design.green()) <= 16 &&
               std::abs(c.blue() - design.blue()) <= 16;
      };
      if (near(QColor(220, 236, 220)) || near(QColor(200, 206, 200))) shown << f.name;
    }
    return shown;
  }
  QStringList everyFace() const {
    QStringList all;
    for (const Face& f : kFaces) all << f.name;
    return all;
  }
  pid_t ready(const QString& program) const { return Ready(folder, program); }
  // xfwm4 writes a second value after the window.
  QString activeWindow() const {
    return x.property("root", "_NET_ACTIVE_WINDOW").section('#', -1).section(',', 0, 0).trimmed();
  }
  bool active(const QString& window) const {
    return harness::WaitUntil([&] { return activeWindow() == window; }, 10000);
  }
  // The user's one click on the button, the bar opened by its icon first when it has closed (it
  // closes 8 s after a button).
  void press(const QString& name) {
    // Late in those 8 s the bar may close under the click: it is let close first.
    // Whether it is open is asked of X: the screen only tells whether it is seen so.
    auto closed = [&] { return x.size(bar_).width() < 4710 / 15; };
    if (sinceButton_.isValid() && sinceButton_.elapsed() > 5000)
      harness::WaitUntil(closed, 10000 - int(sinceButton_.elapsed()));
    if (closed()) {
      click({19, 21});
      ASSERT_TRUE(harness::WaitUntil([&] { return facesShown() == everyFace(); }, 15000)) << "not opened";
    }
    click(middleOf(face(name)));
    sinceButton_.start();
  }

  harness::XSession x{GetParam()};
  harness::ProgramFolder folder;
  QElapsedTimer sinceButton_;
  QString bar_;
};

TEST_P(LauncherOnEveryWindowManager, ShowsItsButtonsAndTakesTheFirstClickAfterActionsAndAfterM) {
  harness::Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  const QString bar = bar_ = x.waitForWindow(tavrino.pid(), "", 30000);
  ASSERT_FALSE(bar.isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return x.framePlace(bar) == kBar; }, 10000));
  ASSERT_TRUE(tavrino.waitUntilReady());
  EXPECT_TRUE(facesShown().isEmpty()) << "closed, the bar shows its icon alone: " << facesShown().join(' ').toStdString();

  click({19, 21});
  ASSERT_TRUE(harness::WaitUntil([&] { return facesShown() == everyFace(); }, 15000))
      << "opened, the screen shows " << facesShown().join(' ').toStdString() << ", the bar is "
      << x.size(bar).width() << " px wide";

  press("Actions");
  const QString actions = x.waitForWindow(tavrino.pid(), "   ACTIONS", 15000);
  ASSERT_FALSE(actions.isEmpty());
  // Its panel shows whole, whatever the title bar: below it, the window's own colour, as at its side.
  const QRect client = x.clientArea(actions);
  const int row = client.bottom() - 2;
  EXPECT_TRUE(harness::WaitUntil([&] {
    const QImage screen = x.screen();
    return screen.pixelColor(client.center().x(), row) == screen.pixelColor(client.left() + 2, row);
  }, 10000)) << "the panel is cut at the window's bottom, " << client.height() << " px high";
  EXPECT_TRUE(active(actions)) << "the keys are with " << x.property(activeWindow(), "WM_NAME").toStdString();

  press("M");
  ASSERT_TRUE(harness::WaitUntil([&] { return ready("Calmoro") != 0; }, 15000)) << "the click on \"M\" was lost";
  // Calmoro has the keys (its caption is typed in as it shows).
  const pid_t calmoro = ready("Calmoro");
  ASSERT_FALSE(x.waitForWindow(calmoro, [](const QString& t) { return t.trimmed().startsWith('C'); }).isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return x.visibleWindows(calmoro).contains(activeWindow()); }, 10000));

  press("Editor");
  EXPECT_TRUE(harness::WaitUntil([&] { return ready("Editor") != 0; }, 15000)) << "the click on \"Editor\" was lost";
  EXPECT_TRUE(harness::WaitUntil([&] { return platform::ProcessesRunning(folder.file("Calmoro")).empty(); }, 10000));
  EXPECT_TRUE(x.managerRunning());
}

// "Actions" after each other button of the bar, and after "Okey" hid the window, brings the Actions
// window up in front of the bar with the keys: the Esc typed next hides it, with no click first.
TEST_P(LauncherOnEveryWindowManager, TheActionsWindowTakesTheKeysAfterEveryButton) {
  folder.writeFile("list0.rdf", "23:5923:59*%*shm00Last one*%*\r\n");  // "S" is enabled
  harness::Program tavrino(folder, "Tavrino", std::nullopt, x.environment());
  const QString bar = bar_ = x.waitForWindow(tavrino.pid(), "", 30000);
  ASSERT_FALSE(bar.isEmpty());
  ASSERT_TRUE(harness::WaitUntil([&] { return x.framePlace(bar) == kBar; }, 10000));
  ASSERT_TRUE(tavrino.waitUntilReady());
  const struct {
    const char* button;
    const char* program;  // the program it starts, none for "Okey"
  } kBefore[] = {{"Reminder", "Notebook"}, {"Editor", "Editor"}, {"M", "Calmoro"}, {"S", "Vistrel"}, {"Okey", nullptr}};
  for (const auto& before : kBefore) {
    SCOPED_TRACE(before.button);
    if (before.program) {
      ASSERT_NO_FATAL_FAILURE(press(before.button));
      ASSERT_TRUE(harness::WaitUntil([&] { return ready(before.program) != 0; }, 15000)) << "it did not start";
      const pid_t started = ready(before.program);
      ASSERT_TRUE(harness::WaitUntil([&] { return x.visibleWindows(started).contains(activeWindow()); }, 15000))
          << before.program << " did not take the keys";
    } else {
      ASSERT_NO_FATAL_FAILURE(press("Actions"));
      const QString shown = x.waitForWindow(tavrino.pid(), "   ACTIONS", 15000);
      ASSERT_FALSE(shown.isEmpty());
      // Under a title bar taller than the layout's, the commands stand higher by what the client
      // area lacks of the panel's bottom (720 + 6375 twips, and its 120 twips of margin).
      const QRect client = x.clientArea(shown);
      const int higher = std::max(0, (720 + 6375 + 120) / 15 - client.height());
      const QPoint okey = client.topLeft() + QPoint(9720 + 427, 6240 + 127) / 15 - QPoint(0, higher);
      x.tool("xdotool", {"mousemove", QString::number(okey.x()), QString::number(okey.y()), "click", "1"});
      ASSERT_TRUE(harness::WaitUntil([&] { return !x.mapped(shown); }, 10000)) << "\"Okey\" left it open";
    }
    ASSERT_NO_FATAL_FAILURE(press("Actions"));
    const QString actions = x.waitForWindow(tavrino.pid(), "   ACTIONS", 15000);
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_TRUE(harness::WaitUntil([&] {
      const QStringList order = x.stacking();
      return order.indexOf(actions) > order.indexOf(bar);
    }, 10000)) << "the bar stays in front of the Actions window";
    EXPECT_TRUE(active(actions)) << "the keys are with " << x.property(activeWindow(), "WM_NAME").toStdString();
    x.tool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(harness::WaitUntil([&] { return !x.mapped(actions); }, 10000)) << "Esc did not reach it";
  }
  EXPECT_TRUE(x.managerRunning());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, LauncherOnEveryWindowManager, ::testing::ValuesIn(harness::kEveryWindowManager),
                         [](const auto& info) { return harness::NameOf(info.param).toStdString(); });

}  // namespace
