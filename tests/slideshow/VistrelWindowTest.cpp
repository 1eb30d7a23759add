// The slide show window driven as a person would: activation, layouts, position, the column switch,
// the show on screen, speech from the settings file, the message pane, closing.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "slideshow/frmMain.h"

using slideshow::frmMain;
#include "tests/scheduler/EngineSupport.h"
#include "tests/support/HugeText.h"
#include "tests/support/Reachable.h"
#include "tests/support/Drawn.h"

namespace {
using records::RawRecord;
using scheduler::RowIcon;

class VistrelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetClock(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));  // a Saturday
    Settings({});
  }
  void TearDown() override {
    form.reset();
    platform::ReleaseClock();
  }

  // The first-run defaults with these keys changed; "<missing>" leaves a key out.
  void Settings(std::initializer_list<std::pair<QString, QString>> changes) {
    QList<std::pair<QString, QString>> keys;
    for (const auto& d : common::DefaultSettings()) {
      QString value = d.value;
      for (const auto& [k, v] : changes)
        if (k == d.key) value = v;
      if (value != "<missing>") keys.append({d.key, value});
    }
    QFile::remove(dir.filePath("Brovik_Studio.INI"));
    ASSERT_TRUE(WriteIniAll(keys));
  }
  void Everyday(const QList<RawRecord>& rows) {
    records::WriteListFile(records::ListFilePath(dir.path(), 0, records::ListVariant::Reminder),
                           records::JoinList(rows));
  }

  // The window after its load and first activation, shown unless it stays left of the screen.
  frmMain& Open() {
    slideshow::SlidePorts ports;
    ports.measurer = &measurer;
    ports.screenHeight = [] { return 12000; };
    ports.beep = [] {};
    ports.makeVoice = [this] { return std::make_unique<enginetest::RecordingVoice>(&said); };
    ports.startProgram = [this](const QString& name) {
      started << name;
      return true;
    };
    form = std::make_unique<frmMain>(ports);
    form->OnEnded = [this] { ++ended; };
    form->Form_Load();
    form->Form_Activate();
    if (form->Show().Settings().vsshappear != "0") form->show();
    return *form;
  }
  // Runs the show to its end.
  void RunShow() {
    form->Timer2_Tick();
    while (form->Timer4.isActive()) form->Timer4_Tick();
  }
  void ClickRow(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  static RowIcon IconOf(const QTreeWidgetItem* item) {
    return static_cast<RowIcon>(item->data(0, Qt::UserRole).toInt());
  }
  static QList<int> SelectedRows(const QTreeWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->isSelected()) rows << i + 1;
    return rows;
  }

  QTemporaryDir dir;
  enginetest::FakeMeasurer measurer;
  std::unique_ptr<frmMain> form;
  QStringList started, said;
  int ended = 0;
};

TEST_F(VistrelWindow, PositionFollowsVsshappearAndIsClampedToTheScreen) {
  // The offscreen screen is 12000 twips square; the compact window 7590 twips high once in pixels.
  struct Case {
    const char* vsshappear;
    const char* lpo;
    const char* tpo;
    QPoint at;  // pixels
  };
  const Case cases[] = {{"0", "300", "1500", {-797, 44}},     {"1", "300", "1500", {20, 100}},
                        {"2", "-500", "1500", {0, 100}},      {"<missing>", "300", "1500", {20, 100}},
                        {"1", "0", "99999", {0, 254}},        {"1", "99999", "0", {(12000 - 11295) / 15, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vsshappear) + " " + c.lpo + " " + c.tpo);
    Settings({{"vsshappear", c.vsshappear}, {"lpo", c.lpo}, {"tpo", c.tpo}, {"fsrebig", "0"}});
    frmMain& f = Open();
    EXPECT_EQ(f.pos(), c.at);
    f.move(30, 30);  // moved by the user
    f.Form_Activate();
    QPoint shown = c.at;  // shown, the window has its frame: the frame's right edge meets the screen's
    if (QString(c.lpo) == "99999") shown.setX(800 - f.frameGeometry().width());
    EXPECT_EQ(f.pos(), QString(c.vsshappear) == "0" ? QPoint(30, 30) : shown);
  }
}

TEST_F(VistrelWindow, TheTwoLayouts) {
  struct Case {
    const char* fsrebig;
    int height, listHeight, shapeHeight, buttonTop;  // twips
    bool rounded;
  };
  // Tall: 12000 - 600 high; the list fills it down to 855 + 450 twips from its bottom.
  for (const Case& c : {Case{"0", 7600, 3255, 6375, 6240, true}, Case{"1", 11400, 7095, 10120, 10095, false}}) {
    SCOPED_TRACE(c.fsrebig);
    Settings({{"fsrebig", c.fsrebig}, {"vsshappear", "1"}});
    frmMain& f = Open();
    EXPECT_EQ(f.height(), c.height / 15);
    EXPECT_EQ(f.List[1]->height(), c.listHeight / 15);
    EXPECT_EQ(f.List[2]->height(), c.listHeight / 15);
    EXPECT_EQ(f.Shape1->height(), c.shapeHeight / 15);
    EXPECT_EQ(f.btn[1]->y(), c.buttonTop / 15);
    EXPECT_EQ(f.Shape1->styleSheet().contains("border-radius:0px"), !c.rounded);
  }
}

TEST_F(VistrelWindow, FromTheListColumnIsShownByTheTickAndStoredOnlyByTheMouse) {
  Settings({{"vfrom3", "0"}, {"vsshappear", "1"}});
  frmMain& f = Open();
  EXPECT_FALSE(f.Check->isChecked());
  EXPECT_EQ(f.List[1]->columnWidth(2), 1);
  EXPECT_EQ(f.List[2]->columnWidth(3), 9450 / 15);

  QTest::mouseClick(f.Check, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(ReadIni("vfrom3"), "1");
  EXPECT_EQ(f.List[1]->columnWidth(2), 2000 / 15);
  EXPECT_EQ(f.List[1]->columnWidth(3), 7450 / 15);

  f.Check->setFocus();
  QTest::keyClick(f.Check, Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.Check->isChecked());
  EXPECT_EQ(f.List[2]->columnWidth(2), 1);
  EXPECT_EQ(ReadIni("vfrom3"), "1") << "a change by keyboard is shown, not stored";
}

TEST_F(VistrelWindow, TheShowOnTheWindowAndSlideShowAgain) {
  Settings({{"vsshappear", "2"}, {"interval2", "4"}});
  Everyday({{"09:05", "00Second"}, {"08:30", "00First  \r\n"}});
  frmMain& f = Open();
  EXPECT_TRUE(f.Label[4]->isHidden()) << "the status line waits for the load";
  f.Timer2_Tick();
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_EQ(started, QStringList{"m2"});
  EXPECT_TRUE(f.Text[0]->isVisible());
  EXPECT_EQ(f.Text[0]->toPlainText(), "First");
  EXPECT_EQ(f.Label[13]->text(), "08:30");
  EXPECT_TRUE(f.Label[4]->isVisible());
  EXPECT_TRUE(f.Label[4]->text().isEmpty());
  EXPECT_FALSE(f.List[1]->isEnabled());
  EXPECT_TRUE(f.btn[3]->isHidden());
  EXPECT_EQ(f.Timer4.interval(), 4000);
  EXPECT_TRUE(f.Timer1.isActive()) << "the speech trigger is armed for every slide";
  EXPECT_EQ(SelectedRows(f.List[1]), QList<int>{1});
  EXPECT_EQ(IconOf(f.List[1]->topLevelItem(0)), RowIcon::Due);
  f.List[1]->topLevelItem(0)->setData(1, Qt::UserRole, "kept");  // a refill would lose it

  f.Timer4_Tick();
  EXPECT_EQ(f.Text[0]->toPlainText(), "Second");
  EXPECT_EQ(SelectedRows(f.List[1]), QList<int>{2});
  EXPECT_EQ(f.List[1]->topLevelItem(0)->data(1, Qt::UserRole), "kept")
      << "a slide repaints its rows, it never refills the timeline";
  EXPECT_EQ(IconOf(f.List[1]->topLevelItem(0)), RowIcon::Other);
  f.Timer4_Tick();
  EXPECT_EQ(f.Label[4]->text(), "All Records from the list are Over.");
  EXPECT_TRUE(f.Text[0]->isHidden());
  EXPECT_TRUE(f.List[1]->isEnabled());
  EXPECT_TRUE(f.btn[3]->isVisible());
  EXPECT_TRUE(SelectedRows(f.List[1]).isEmpty());
  EXPECT_EQ(ended, 0);

  QTest::mouseClick(f.btn[3], Qt::LeftButton);
  EXPECT_EQ(started, QStringList({"m2", "m2", "m2"}));
  EXPECT_EQ(f.Text[0]->toPlainText(), "First");
  EXPECT_TRUE(f.btn[3]->isHidden());
}

// A slide of megabytes on one line shows at once, whole, laying out only what its box shows (laid
// out whole, a slide of 5 MB took seconds), and its message window gets it whole.
TEST_F(VistrelWindow, AHugeSlideShowsAtOnceAndWhole) {
  Settings({{"vsshappear", "2"}});
  const QString huge = hugetext::OneLine(5'000'000);
  Everyday({{"08:30", "00" + huge}, {"09:05", "00Second"}});
  frmMain& f = Open();
  f.Timer2_Tick();
  f.grab();
  EXPECT_EQ(started, QStringList{"m"});
  EXPECT_TRUE(f.Text[0]->isVisible());
  EXPECT_TRUE(f.Text[0]->toPlainText() == huge);
  EXPECT_LT(hugetext::LaidOut(f.Text[0]->document()), hugetext::kInView);
  QFile line(dir.filePath("m.rdf"));
  ASSERT_TRUE(line.open(QIODevice::ReadOnly));
  EXPECT_TRUE(line.readAll().endsWith(huge.toUtf8() + "\r\n"));
  f.Timer4_Tick();
  EXPECT_EQ(f.Text[0]->toPlainText(), "Second");
}

TEST_F(VistrelWindow, TheEndOfAShowOffTheScreenEndsTheProgram) {
  Everyday({{"09:05", "00Only"}});
  Open();
  RunShow();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(form->Ended());
}

TEST_F(VistrelWindow, NoRecordsSaysSoAndStartsNothing) {
  Settings({{"vsshappear", "1"}});
  frmMain& f = Open();
  f.Timer2_Tick();
  EXPECT_EQ(f.Label[4]->text(), "No records in list.");
  EXPECT_FALSE(f.Label[4]->isHidden());
  EXPECT_TRUE(f.btn[3]->isHidden());
  EXPECT_EQ(f.List[1]->topLevelItemCount(), 0);
  EXPECT_FALSE(f.Timer4.isActive());
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(ended, 0);
  f.List_Click(1);  // an empty timeline: nothing
  EXPECT_TRUE(f.Frame1->isHidden());
}

TEST_F(VistrelWindow, EachSlideIsSpokenWhenTheSettingSaysSo) {
  for (const char* vsssm : {"1", "0", "<missing>"}) {
    SCOPED_TRACE(vsssm);
    said.clear();
    Settings({{"vsssm", vsssm}, {"textbh2", "At"}, {"textah2", "o'clock"}, {"textbmi2", "<missing>"},
              {"textbm2", "say"}});
    Everyday({{"14:00", "00 Tea "}});
    frmMain& f = Open();
    f.Timer2_Tick();
    f.Timer1_Tick();
    EXPECT_FALSE(f.Timer1.isActive());
    if (QString(vsssm) == "1") EXPECT_EQ(said, QStringList({"At 14 o'clock say ", "Tea"}));
    else EXPECT_TRUE(said.isEmpty());
  }
}

TEST_F(VistrelWindow, MessagePaneOfAClickedRecordAndBackToTheTimeline) {
  Settings({{"vsshappear", "1"}});
  Everyday({{"08:30", "00Early"}, {"09:05", "00A"}, {"09:05", "00B  \r\n\r\n"}, {"09:05", "00C"}});
  frmMain& f = Open();
  f.Timer2_Tick();
  f.List_Click(1);
  EXPECT_TRUE(f.Frame1->isHidden()) << "no pane while the show runs";
  while (f.Timer4.isActive()) f.Timer4_Tick();

  ClickRow(f.List[1], 2);
  EXPECT_TRUE(f.Frame1->isVisible());
  EXPECT_TRUE(f.List[1]->isHidden());
  EXPECT_TRUE(f.List[2]->isVisible());
  EXPECT_EQ(f.Label[14]->text(), "09:05");
  EXPECT_EQ(f.Text[1]->toPlainText(), "B");
  EXPECT_TRUE(f.Label[6]->text().isEmpty());
  EXPECT_EQ(SelectedRows(f.List[2]), QList<int>({2, 3, 4}));
  EXPECT_EQ(IconOf(f.List[2]->topLevelItem(2)), RowIcon::Clicked);
  EXPECT_EQ(IconOf(f.List[2]->topLevelItem(0)), RowIcon::Other);
  EXPECT_EQ(f.Label[12]->text(), "3 MESSAGES about this time!!!");
  EXPECT_TRUE(f.Label[12]->isVisible());
  EXPECT_TRUE(f.Label[11]->isHidden());
  EXPECT_TRUE(f.btn[3]->isHidden());

  // The arrow keys move through the day list; the icons stay as the click set them.
  f.List[2]->setFocus();
  f.List[2]->setCurrentItem(f.List[2]->topLevelItem(0));
  f.List[2]->clearSelection();
  f.List[2]->topLevelItem(0)->setSelected(true);
  f.List_KeyUp(2);
  EXPECT_EQ(f.Text[1]->toPlainText(), "Early");
  EXPECT_TRUE(f.Label[12]->isHidden()) << "a record alone at its time";
  QTest::keyClick(f.List[2], Qt::Key_Down);
  EXPECT_EQ(f.Text[1]->toPlainText(), "A");
  EXPECT_EQ(IconOf(f.List[2]->topLevelItem(2)), RowIcon::Clicked);

  QTest::mouseClick(f.btn[2], Qt::LeftButton);
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_TRUE(f.List[1]->isVisible());
  EXPECT_TRUE(f.List[2]->isHidden());
  EXPECT_EQ(f.List[2]->topLevelItemCount(), 0);
  EXPECT_TRUE(f.btn[3]->isVisible());
  EXPECT_TRUE(f.Label[11]->isVisible());
  EXPECT_TRUE(f.Label[12]->isHidden());
}

TEST_F(VistrelWindow, EscFromAnyControlAndOkeyEndTheProgram) {
  // Placed away from the corner and moved by the user, so a position written on closing would show.
  Settings({{"vsshappear", "1"}, {"lpo", "300"}, {"tpo", "1500"}, {"fsrebig", "0"}});
  QFile file(dir.filePath("Brovik_Studio.INI"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray stored = file.readAll();
  file.close();
  EXPECT_EQ(Open().pos(), QPoint(20, 100));
  form->move(40, 130);
  QTest::keyRelease(form->List[1], Qt::Key_Escape);
  EXPECT_EQ(ended, 0) << "the press went to a pop-up: a copy menu, a message box";
  QTest::keyClick(form->List[1], Qt::Key_Escape);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(form->isHidden());
  Open().move(60, 150);
  QTest::mouseClick(form->btn[1], Qt::LeftButton);
  EXPECT_EQ(ended, 2);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), stored) << "closing writes no position and no change signal";
}

TEST_F(VistrelWindow, MalformedSettingsTakeTheirDefaults) {
  Settings({{"w1", "Sunday"}, {"mwidth", "wide"}, {"mfsize", ""}, {"lpo", "left"}, {"fsrebig", "x"},
            {"interval2", "soon"}, {"vsshappear", "2"}, {"chch", "1"}, {"dd(0)", "<missing>"}});
  Everyday({{"09:05", "00Still shown"}});
  frmMain& f = Open();
  EXPECT_EQ(f.x(), 0);
  f.Timer2_Tick();
  QFile file(dir.filePath("m.rdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList fields = QString::fromUtf8(file.readAll()).split("*%*");
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(fields[4], "6300");
  EXPECT_EQ(fields[9], "24");
  EXPECT_EQ(started, QStringList{"m2"});
  EXPECT_EQ(f.Timer4.interval(), 2000);
  EXPECT_EQ(f.Text[0]->toPlainText(), "Still shown");
}

// The message line carries the close minutes as stored, as Tavrino's does; only a value that is no
// number of minutes takes the first-run default.
TEST_F(VistrelWindow, CloseMinutesReachTheMessageLineAsStored) {
  for (const auto& [stored, field] : {std::pair{"02", "02"}, std::pair{"1.5", "1.5"}, std::pair{"later", "1"},
                                      std::pair{"-2", "1"}, std::pair{"<missing>", "1"}}) {
    SCOPED_TRACE(stored);
    Settings({{"vclose2", stored}, {"vclose", "9"}, {"vsshappear", "2"}});
    Everyday({{"09:05", "00Tea"}});
    Open().Timer2_Tick();
    QFile file(dir.filePath("m.rdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split("*%*").value(3), field);
  }
}

// The largest list font the settings allow shows every time whole.
TEST_F(VistrelWindow, TheTimeColumnShowsEveryTimeWholeInTheListFont) {
  Settings({{"vsshappear", "1"}, {"lfont", "Courier New"}, {"lfsize", "16"}, {"lbold", "True"}});
  frmMain& f = Open();
  for (int i : {1, 2}) drawn::ExpectEveryTimeFits(f.List[i]);
}

// The message pane's light red edges, and a row number of four digits beside its picture.
TEST_F(VistrelWindow, PaneHasItsEdgesAndRowsTheirWholeNumbers) {
  Settings({{"vsshappear", "1"}});
  frmMain& f = Open();
  f.Frame1->show();
  drawn::ExpectPaneEdges(f.Frame1);
  for (int i : {1, 2}) drawn::ExpectFourDigitNumbersFit(f.List[i]);
}

}  // namespace

// On a screen smaller than the window (640 x 480, 800 x 600 with large fonts) the window takes the
// room there is, and Tab reaches every command, Okey among them, each in sight when it has the focus.
TEST_F(VistrelWindow, OnAScreenSmallerThanTheWindowTabReachesEveryCommandInSight) {
  for (const QSize room : {QSize(620, 440), QSize(780, 560)}) {
    SCOPED_TRACE(room.width());
    Settings({{"vsshappear", "1"}});
    frmMain& f = Open();
    support::ExpectFitsRoom(&f, room);
    support::ExpectEveryCommandInSight(&f, {"Okey"});
  }
}
