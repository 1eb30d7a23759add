// The Editor's window driven as a person would, in a temporary program folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <memory>

#include "common/INIFunctions.h"
#include "common/ScreenFit.h"
#include "editor/ExpRec.h"
#include "editor/ImpRec.h"
#include "editor/XPButton.h"
#include "editor/frmMain.h"
#include "platform/atomicfile.h"
#include "platform/commitjournal.h"
#include "platform/filelock.h"
#include "platform/units.h"
#include "settings/Selection2.h"
#include "settings/Selection2b.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/Drawn.h"
#include "tests/support/Harness.h"
#include "tests/support/Reachable.h"

using editor::frmMain;

namespace {

using platform::TwipsToPixels;

TEST_F(EditorWindow, EverydayRecordIsSavedAndTheEditorEnds) {
  Open();
  Times("07:45", "08:00");
  Message("Call");
  Add();
  ASSERT_TRUE(boxes.empty());
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);

  EXPECT_EQ(ReadFile("list0.rdf"), QByteArray("07:4508:00*%*shm11Call*%*\r\n"));
  EXPECT_EQ(ReadFile("list0r.rdf"), QByteArray("08:00*%*11Call*%*\r\n"));
  EXPECT_FALSE(QFile::exists(dir.filePath("list1.rdf")));
  EXPECT_EQ(ReadIni("ediset"), "2");
  EXPECT_NE(ReadIni("lpo"), "?");
  EXPECT_FALSE(form->isVisible());
}

TEST_F(EditorWindow, OneRecordOfEveryKindGetsItsKeyAndColumns) {
  Open();
  Times("07:45", "08:00");
  struct Step {
    const char* kind;
    std::function<void()> fill;
    const char* key;
  };
  const std::vector<Step> steps = {
      {"Everyday", [] {}, "07:4508:00"},
      {"Each year",
       [&] {
         form->CboM->setCurrentText("March");
         form->Text2->setText("5");
       },
       "0305074508:00"},
      {"Each month", [&] { form->Text2->setText("31"); }, "31074508:00"},
      {"LD of month", [&] { form->ComboLD->setCurrentText("0"); }, "30074508:0000"},
      {"LD of month", [&] { form->ComboLD->setCurrentText("10"); }, "20074508:0010"},
      {"Special day", [&] { form->DTPicker->setDate(QDate(2025, 12, 24)); }, "20251224074508:00"},
  };
  for (const Step& step : steps) {
    form->cboDate->setCurrentText(step.kind);
    step.fill();
    Message("Call");
    Add();
    ASSERT_TRUE(boxes.empty()) << step.kind << ": " << boxes.front().text.toStdString();
    const int kind = form->cboDate->currentIndex();
    EXPECT_GE(form->store.FindKey(kind, step.key), 1) << step.key;
  }

  form->cboDate->setCurrentText("Each year");
  EXPECT_EQ(Cell(0, 1), "07:45");
  EXPECT_EQ(Cell(0, 2), "05.03");
  EXPECT_EQ(Cell(0, 3), "08:00| Call");
  form->cboDate->setCurrentText("Each month");
  EXPECT_EQ(Cell(0, 2), "31");
  form->cboDate->setCurrentText("Special day");
  EXPECT_EQ(Cell(0, 2), "24.12.2025");
  form->cboDate->setCurrentText("LD of month");
  ASSERT_EQ(form->List[12]->topLevelItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(0, 2), "LD of month - 10");
  EXPECT_EQ(Cell(1, 2), "LD of month");
  EXPECT_EQ(form->store.KindKeys(11, 1), "20074508:0010");
  EXPECT_EQ(form->List[12]->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);  // added in this run
  form->cboDate->setCurrentText("Everyday");
  EXPECT_EQ(Cell(0, 1), "07:45");
  EXPECT_EQ(Cell(0, 3), "08:00| Call");
}

TEST_F(EditorWindow, RefusalsShowTheirMessageAndAddNothing) {
  Open();
  struct Case {
    const char* kind;
    const char* action;
    const char* message;
    const char* text;
    const char* day;
    const char* month;
    const char* wantText;
    const char* wantTitle;
  } cases[] = {
      {"Everyday", "08:01", "08:00", "Call", "", "", "The ActionTime can't be over the MessageTime!", "Notice"},
      {"Monday", "07:00", "08:00", "  \n*%*", "", "", "The message is empty!", "Editor"},
      {"Each month", "07:00", "08:00", "Call", "x", "", "You didn't write a number.", "Editor"},
      {"Each month", "07:00", "08:00", "Call", "-5", "", "You didn't write a number.", "Editor"},
      {"Each month", "07:00", "08:00", "Call", "", "", "Please enter the day of the month.", "Editor"},
      {"Each year", "07:00", "08:00", "Call", "31", "April", "April has only 30 days", "Editor"},
      {"Each year", "07:00", "08:00", "Call", "29", "February", "February has only 28 days", "Editor"},
  };
  for (const Case& c : cases) {
    form->cboDate->setCurrentText(c.kind);
    form->CboM->setCurrentText(c.month);
    boxes.clear();
    form->Text2->setText(c.day);
    Times(c.action, c.message);
    Message(c.text);
    Add();
    ASSERT_EQ(boxes.size(), 1u) << c.wantText;
    EXPECT_EQ(boxes[0].text, c.wantText);
    EXPECT_EQ(boxes[0].title, c.wantTitle);
    EXPECT_EQ(form->store.KindCount(form->cboDate->currentIndex()), 0) << c.wantText;
  }
}

TEST_F(EditorWindow, ChoosingAMonthChecksTheDayAtOnce) {
  Open();
  form->cboDate->setCurrentText("Each year");
  form->Text2->setText("31");
  boxes.clear();
  form->CboM->setCurrentText("June");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "June has only 30 days");
  EXPECT_EQ(form->DayCheckFailed, -1);
}

TEST_F(EditorWindow, QuickOffsetButtonsSetTheActionTime) {
  Open();
  ASSERT_EQ(form->btnn[3]->Caption(), "-15");
  EXPECT_EQ(form->btnn[2]->Caption(), "0");
  const std::pair<const char*, const char*> cases[] = {{"08:10", "07:55"}, {"00:05", "23:50"}};
  for (const auto& [message, action] : cases) {
    Times("12:00", message);
    QTest::mouseClick(form->btnn[3], Qt::LeftButton);
    EXPECT_EQ(form->cboHour->currentText() + ":" + form->cboMinute->currentText(), action);
  }
}

TEST_F(EditorWindow, CanselAndEscCloseWithoutTouchingTheLists) {
  const QByteArray list = "07:3008:00*%*shm11Call*%*\r\n";
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Cansel" : "Esc");
    QFile::remove(SettingsFile);
    WriteIni("DIS", "1");
    WriteFile("list0.rdf", list);
    Open();
    WriteFile("list4a.rdf", list);  // after the start, which clears what a killed import left
    ASSERT_EQ(form->List[12]->topLevelItemCount(), 1);
    EXPECT_EQ(form->List[12]->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);  // read from its own file
    Times("06:00", "07:00");
    Message("More");
    Add();
    if (way == 0)
      QTest::mouseClick(form->btnn[1], Qt::LeftButton);
    else
      QTest::keyClick(form->Text1, Qt::Key_Escape);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadFile("list0.rdf"), list);
    EXPECT_FALSE(QFile::exists(dir.filePath("list0r.rdf")));
    EXPECT_EQ(QFile::exists(dir.filePath("list4a.rdf")), way == 1);  // only Cansel clears the exchange files
    QFile ini(SettingsFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    const auto lpo = text.indexOf("lpo="), tpo = text.indexOf("tpo="), ediset = text.indexOf("ediset=3");
    EXPECT_TRUE(lpo >= 0 && lpo < tpo && tpo < ediset) << text.toStdString();
    QFile::remove(dir.filePath("list4a.rdf"));
  }
}

// The Esc that dismisses a message box, the menu or a drop-down list is pressed there and released
// over the window; that release alone must not close the Editor and lose what was typed.
TEST_F(EditorWindow, AnEscReleasedWithoutItsPressLeavesTheWindowOpen) {
  WriteIni("ediset", "0");
  Open();
  Times("07:00", "08:00");
  Message("Unsaved");
  Add();
  QTest::keyRelease(form->Text1, Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ReadIni("ediset"), "0");
  QTest::keyPress(form->Text1, Qt::Key_Escape);
  QTest::keyRelease(form->Text1, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadIni("ediset"), "3");
}

TEST_F(EditorWindow, ClosingKeepsAChangeSignalTavrinoHasNotReadYet) {
  WriteIni("ediset", "1");  // a settings dialog saved; Tavrino's poll has not come round yet
  Open();
  form->close();
  EXPECT_EQ(ReadIni("ediset"), "1");
}

TEST_F(EditorWindow, StartSpecialDayOpensOnSpecialDay) {
  WriteIni("startspe", "1");
  Open();
  EXPECT_EQ(form->cboDate->currentText(), "Special day");
  EXPECT_EQ(form->store.CurrentKind, 8);
  EXPECT_TRUE(form->DTPicker->isVisible());
  EXPECT_FALSE(form->Text2->isVisible());
}

// The first half second, before the start-up timer has loaded the lists: whatever the user does
// then acts on the records of the files, never on the empty lists of a window not yet loaded.
class BeforeTheLoad : public EditorWindow {
 protected:
  const QByteArray everyday = "06:3007:00*%*shm11Wake*%*\r\n";
  const QByteArray monday = "07:3008:00*%*shm11Call*%*09:0009:30*%*shm11Meet*%*\r\n";

  void OpenUnloaded() {
    WriteFile("list0.rdf", everyday);
    WriteFile("list1.rdf", monday);
    form = std::make_unique<frmMain>();
    form->show();
    form->pActiv();
    ASSERT_TRUE(form->Timer2->isActive());
    ASSERT_EQ(form->store.KindCount(1), 0);
  }
  void StartLoad() {
    form->Timer2_Timer();
    EXPECT_FALSE(form->Timer2->isActive());
  }
  int Shown() { return form->List[12]->topLevelItemCount(); }
};

TEST_F(BeforeTheLoad, StandBySavesTheRecordsOfTheFiles) {
  OpenUnloaded();
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  EXPECT_EQ(ReadFile("list0.rdf"), everyday);
  EXPECT_EQ(ReadFile("list1.rdf"), monday);
  EXPECT_EQ(ReadFile("list1r.rdf"), "08:00*%*11Call*%*09:30*%*11Meet*%*\r\n");
  EXPECT_EQ(ReadIni("ediset"), "2");
}

TEST_F(BeforeTheLoad, AKindChosenThenIsTheKindShownAndActedOn) {
  WriteIni("startspe", "1");  // a kind the user picked wins over the start on Special day
  OpenUnloaded();
  form->cboDate->setCurrentText("Monday");
  StartLoad();
  EXPECT_EQ(form->cboDate->currentText(), "Monday");
  EXPECT_EQ(form->store.CurrentKind, 1);
  ASSERT_EQ(Shown(), 2);
  EXPECT_TRUE(Cell(0, 3).endsWith("Call")) << Cell(0, 3).toStdString();
  ClickRow(2);
  EXPECT_EQ(form->Text1->toPlainText(), "Meet");
  QTest::mouseClick(form->btn[1], Qt::LeftButton);  // "Delete Selected"
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->store.KindCount(0), 1);
  ASSERT_EQ(form->store.KindCount(1), 1);
  EXPECT_EQ(form->store.KindKeys(1, 1), "07:3008:00");
}

TEST_F(BeforeTheLoad, ARecordAddedThenJoinsTheLoadedOnesOnce) {
  OpenUnloaded();
  form->cboDate->setCurrentText("Monday");
  Times("10:00", "10:00");
  Message("Walk");
  Add();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->store.KindCount(1), 3);
  EXPECT_EQ(Shown(), 3);
  EXPECT_FALSE(form->Timer2->isActive());
  StartLoad();  // a tick already queued loads nothing more
  EXPECT_EQ(form->store.KindCount(1), 3);
  EXPECT_EQ(form->store.KindCount(0), 1);
  EXPECT_EQ(form->cboDate->currentText(), "Monday");
}

TEST_F(BeforeTheLoad, TheExportDialogOffersTheKindsOfTheFiles) {
  OpenUnloaded();
  form->mnuExpRec->trigger();
  EXPECT_EQ(form->store.Snapshot(1), monday);
  for (int kind = 0; kind < records::kKindCount; ++kind)
    EXPECT_EQ(form->ExportDialog().Check[kind]->isEnabled(), kind <= 1) << kind;
}

TEST_F(EditorWindow, RecordsThatCannotBeReadAreReportedAtTheLoad) {
  WriteFile("list2.rdf", "07:3008:00 *%*shm11blank*%*08:0008:00*%*shm11good*%*\r\n");
  WriteFile("list9.rdf", "0232073008:00*%*shm11day 32*%*1300073008:00*%*shm11month 13*%*\r\n");
  Open();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Some records could not be read and are not shown:\n"
            "1 record of list2.rdf (\"Tuesday\")\n2 records of list9.rdf (\"Each year\")\n"
            "When you save, each such file is first copied beside itself with \".unread\" added to its name.");
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  EXPECT_EQ(ReadFile("list2.rdf"), "08:0008:00*%*shm11good*%*\r\n");
  EXPECT_EQ(ReadFile("list2.rdf.unread"), "07:3008:00 *%*shm11blank*%*08:0008:00*%*shm11good*%*\r\n");
  EXPECT_FALSE(QFile::exists(dir.filePath("list9.rdf")));
  EXPECT_EQ(ReadFile("list9.rdf.unread"), "0232073008:00*%*shm11day 32*%*1300073008:00*%*shm11month 13*%*\r\n");
}

// A list file that cannot be read at all is named in the notice, whole, with the cause: a folder
// in its place, or a file the user has no permission to read.
TEST_F(EditorWindow, AListFileThatCannotBeReadIsNamedWithItsCause) {
  const QString p = dir.path() + "/";
  const struct {
    std::vector<const char*> folders;
    const char* unreadable;
    QString says;
  } cases[] = {
      {{"list5.rdf"}, nullptr,
       "A record list file could not be read: " + p + "list5.rdf (\"Friday\"): it is not a plain file, but a folder."
       "\nIts records are not shown, and saving leaves that file as it is."},
      {{"list0.rdf"}, "list11.rdf",
       "Record list files could not be read:\n" + p + "list0.rdf (\"Everyday\"): it is not a plain file, but a folder\n" +
           p + "list11.rdf (\"LD of month\"): you have no permission to read it\nTheir records are not shown, and "
           "saving leaves those files as they are."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says.toStdString());
    for (const char* name : c.folders) ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    if (c.unreadable) {
      WriteFile(c.unreadable, "07:3008:00*%*shm11Call*%*\r\n");
      QFile::setPermissions(dir.filePath(c.unreadable), QFile::WriteOwner);
    }
    boxes.clear();
    {
      const harness::ObeyFilePermissions asAUser;
      Open();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.says);
    form.reset();
    for (const char* name : c.folders) QDir(dir.path()).rmdir(name);
    if (c.unreadable) QFile::remove(dir.filePath(c.unreadable));
  }
}

// A list file that is a link to a file whose folder is gone (a disk not mounted): the save names the
// file and where the link points.
TEST_F(EditorWindow, ASaveThroughALinkThatPointsNowhereNamesTheFileAndTheLink) {
  const QString target = dir.filePath("unmounted/list0.rdf");
  ASSERT_TRUE(QFile::link(target, dir.filePath("list0.rdf")));
  WriteIni("ediset", "0");
  Open();
  EXPECT_TRUE(boxes.empty()) << "a link to no file is an empty list";
  AddACallAndStandBy();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("The file " + dir.filePath("list0.rdf") +
                                     " cannot be written: the link points nowhere: " + target + " does not exist."))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->store.KindCount(0), 1);
  EXPECT_EQ(ReadIni("ediset"), "0");
}

TEST_F(EditorWindow, KindSelectionShowsOnlyItsOwnControls) {
  Open();
  form->cboDate->setCurrentText("LD of month");
  EXPECT_TRUE(form->ComboLD->isVisible());
  EXPECT_EQ(form->Label5->text(), "Each last day of month minus >>>");
  Times("07:00", "08:00");
  Message("Call");
  form->cboDate->setCurrentText("Monday");
  EXPECT_FALSE(form->ComboLD->isVisible());
  EXPECT_FALSE(form->Label5->isVisible());
  EXPECT_TRUE(form->Text1->toPlainText().isEmpty());
  EXPECT_LE(form->List[12]->columnWidth(2), 1);
  EXPECT_EQ(form->cboHour->currentText(), "07");

  form->cboDate->setCurrentText("Each year");
  form->Text2->setText("1");
  form->cboDate->setCurrentText("Each month");
  EXPECT_EQ(form->Text2->text(), "10");  // today's day again
  EXPECT_FALSE(form->CboM->isVisible());
  EXPECT_FALSE(form->Shape1[1]->isVisible());
  EXPECT_EQ(form->Label5->text(), " Day of month >>>");
}

TEST_F(EditorWindow, TheTwoLayouts) {
  const int screenHeight = platform::ScreenHeightTwips();
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteIni("fsrebig", tall);
    WriteIni("tpo", "900");
    Open();
    const bool isTall = QString(tall) == "1";
    const int height = isTall ? screenHeight - 600 : 7600;
    const int listHeight = isTall ? height - 4005 : 3255;
    const int btnTop = isTall ? 3000 + listHeight : 6240;
    EXPECT_EQ(form->frameGeometry().height(), TwipsToPixels(height)) << "title bar included";
    EXPECT_EQ(form->y(), isTall ? 0 : TwipsToPixels(900));
    EXPECT_EQ(form->List[12]->height(), TwipsToPixels(listHeight));
    EXPECT_EQ(form->Shape1[0]->height(), TwipsToPixels(isTall ? height - 1280 : 6375));
    for (QPushButton* b : form->btn) EXPECT_EQ(b->y(), TwipsToPixels(btnTop));
    EXPECT_EQ(form->btnn[0]->y(), TwipsToPixels(isTall ? btnTop + 100 : 6340));
    EXPECT_EQ(form->btnn[1]->y(), form->btnn[0]->y());
    EXPECT_EQ(form->Text1->x(), TwipsToPixels(3097));  // m2width 5100 centred
    EXPECT_EQ(form->Frame->x(), form->Text1->x());
  }
}

TEST_F(EditorWindow, BrokenPositionAndLookKeysFallBackAndTheWindowStaysOnScreen) {
  WriteIni("lpo", "left");
  WriteIni("tpo", "99999");
  WriteIni("m2width", "wide");
  WriteIni("lbgc", "?");
  WriteIni("vcbut2", "soon");
  WriteIni("fsrebig", "0");
  Open();
  EXPECT_EQ(form->x(), 0);
  EXPECT_EQ(form->frameGeometry().bottom() + 1, TwipsToPixels(platform::ScreenHeightTwips() - 600))
      << "the frame ends 600 twips above the screen's bottom";
  EXPECT_EQ(form->Text1->width(), TwipsToPixels(5100));
  EXPECT_EQ(form->btnn[3]->Caption(), "-15");
}

// What the next start finds of a save that was stopped: its journal, or only its staged files.
TEST_F(EditorWindow, ASaveStoppedOnItsWayIsCompletedOrUndoneAtTheNextStartAndSaysSo) {
  const QByteArray before = "07:3008:00*%*shm11before*%*\r\n", beforeReminder = "08:00*%*11before*%*\r\n";
  const QByteArray saved = "09:0009:00*%*shm11saved*%*\r\n", savedReminder = "09:00*%*11saved*%*\r\n";
  for (bool journal : {true, false}) {
    SCOPED_TRACE(journal ? "journal" : "no journal");
    WriteIni("ediset", "0");
    WriteFile("list0r.rdf", beforeReminder);
    platform::StagedFile reminder;
    ASSERT_TRUE(reminder.Stage(dir.filePath("list0r.rdf"), savedReminder));
    const QString staged = QFileInfo(reminder.StagedPath()).fileName();
    reminder.Release();
    if (journal) {
      // The save had renamed its action list file in and was stopped before the reminder file.
      WriteFile("list0.rdf", saved);
      platform::CommitPlan plan;
      plan.renames = {{"list0.rdf.staged-AbCd12", "list0.rdf"},
                      {staged, "list0r.rdf"}};
      ASSERT_TRUE(platform::WriteJournal(dir.filePath("lists.journal"), plan));
    } else {
      WriteFile("list0.rdf", before);
    }
    // A start stopped while it tells must find the stopped save again.
    QStringList onDiskWhileTold;
    platform::SetMsgBoxAnswerer([&](const platform::MsgBoxCall& call) {
      boxes.push_back(call);
      onDiskWhileTold = QDir(dir.path()).entryList({"lists.journal", "*.staged-*"}, QDir::Files);
      return QMessageBox::Ok;
    });
    Open();
    EXPECT_EQ(onDiskWhileTold, journal ? QStringList{"lists.journal"} : QStringList{staged});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, journal ? "The Editor was stopped while it saved the records the last time. That save "
                                       "has now been completed: every list is as it was saved."
                                     : "The Editor was stopped while it saved the records the last time, before that "
                                       "save was complete: every list is as it was before it.")
        << boxes[0].text.toStdString();
    boxes.clear();
    EXPECT_EQ(ReadFile("list0.rdf"), journal ? saved : before);
    EXPECT_EQ(ReadFile("list0r.rdf"), journal ? savedReminder : beforeReminder);
    EXPECT_EQ(form->store.KindKeys(0, 1), journal ? "09:0009:00" : "07:3008:00");
    EXPECT_EQ(ReadIni("ediset"), journal ? "2" : "0") << "Tavrino reloads the lists the save completed";
    EXPECT_FALSE(QFile::exists(dir.filePath("lists.journal")));
    form.reset();
    Open();
    EXPECT_TRUE(boxes.empty()) << "a stopped save is told of once";
    QTest::mouseClick(form->btnn[0], Qt::LeftButton);
    EXPECT_EQ(QDir(dir.path()).entryList({"list*.rdf*", "lists.journal"}, QDir::Files),
              (QStringList{"list0.rdf", "list0r.rdf"}))
        << "the save leaves nothing of the stopped one";
    form.reset();
  }
}

// A journal damaged by hand: the Editor says it cannot be read and which lists that save had not
// replaced, and shows the lists as they are.
TEST_F(EditorWindow, ADamagedJournalIsToldWithTheListsItLeftAsBefore) {
  WriteFile("list0.rdf", "09:0009:00*%*shm11saved*%*\r\n");
  WriteFile("list0r.rdf", "09:00*%*11saved*%*\r\n");
  WriteFile("list3.rdf", "07:3008:00*%*shm11before*%*\r\n");
  WriteFile("list3.rdf.staged-AbCd12", "07:3008:00*%*shm11saved*%*\r\n");
  WriteFile("list3r.rdf.staged-AbCd13", "08:00*%*11saved*%*\r\n");
  WriteFile("lists.journal", "commit journal 1\nrename list0.rdf.staged-XyZ123 list0.rdf\nren");
  Open();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "The Editor was stopped while it saved the records the last time, and the record of that save "
            "(\"lists.journal\") cannot be read, so that save cannot be completed.\nThese list files were not "
            "replaced by that save and hold the records they held before it:\nlist3.rdf (\"Wednesday\")\n"
            "list3r.rdf (\"Wednesday\")\nThe other lists are as that save left them.")
      << boxes[0].text.toStdString();
  form->cboDate->setCurrentText("Wednesday");
  EXPECT_EQ(form->store.KindKeys(3, 1), "07:3008:00");
  EXPECT_EQ(form->store.List[3][0].field, "shm11before");
  EXPECT_EQ(QDir(dir.path()).entryList({"lists.journal", "*.staged-*"}, QDir::Files), QStringList{});
}

// Another Editor's save holds the lists: this one waits for it, and where it does not end in time
// says so, finishes nothing of it and tells of no stopped save.
TEST_F(EditorWindow, AnotherEditorsSaveIsWaitedForOrTold) {
  records::RecordStore::SetListsLockWait(std::chrono::milliseconds(300));
  platform::FileLock other;
  ASSERT_EQ(other.Take(records::ListsLockPath(dir.path()), std::chrono::milliseconds(0)),
            platform::FileLock::Outcome::Held);
  WriteFile("list0.rdf", "07:3008:00*%*shm11theirs*%*\r\n");
  WriteFile("list0r.rdf.staged-AbCd12", "08:00*%*11theirs*%*\r\n");  // being staged by the other save
  Open();  // the window waits beside its event loop
  QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1u, 3000);
  const QString lockFile = records::ListsLockPath(dir.path());
  EXPECT_EQ(boxes[0].text, "Another Editor was saving the records when this one opened them, and its save did not "
                           "end in time: the lists shown here may not hold what it saved.\nThat Editor holds the "
                           "lists' lock file\n" + lockFile + "\nand may be stopped.");
  EXPECT_TRUE(QFile::exists(dir.filePath("list0r.rdf.staged-AbCd12")));
  boxes.clear();
  Times("10:00", "10:00");
  Message("Mine");
  Add();
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1u, 3000);
  EXPECT_EQ(boxes[0].text, "The records could not be saved now: another Editor is using the record lists of this "
                           "program folder (it holds their lock file\n" + lockFile + ").\nNothing was saved; your "
                           "records are still here. Press \" Stand by \" again in a moment.");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(ReadFile("list0.rdf"), "07:3008:00*%*shm11theirs*%*\r\n");
  boxes.clear();
  other.Release();
  // The waits that ran out still hold a request for the lock, which they take and let go of the
  // moment it is free: the save may wait that moment.
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(ReadFile("list0.rdf"), QByteArray("07:3008:00*%*shm11theirs*%*10:0010:00*%*shm11Mine*%*\r\n"),
                            3000);
  EXPECT_TRUE(boxes.empty());
  records::RecordStore::SetListsLockWait(std::chrono::seconds(10));
}

// A full kind refuses one more record and says how many it holds: a list can take 1000 new, and
// its own file may have brought more.
TEST_F(EditorWindow, AFullKindRefusesOneMoreRecord) {
  const struct {
    int count;
    const char* says;
  } cases[] = {
      {1000,
       "The list \"Each month\" already holds 1000 records, the most a list can hold. Delete a record before you "
       "add another."},
      {1500,
       "The list \"Each month\" already holds 1500 records, more than the 1000 a list can hold. Delete 501 "
       "records before you add another."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    QByteArray file;
    for (int i = 0; i < c.count; ++i)
      file += QString::number(1 + i % 28).rightJustified(2, '0').toLatin1() + "10" +
              QString::number(i / 28).rightJustified(2, '0').toLatin1() + "23:59*%*shm11n*%*";
    WriteFile("list10.rdf", file + "\r\n");
    Open();
    form->cboDate->setCurrentText("Each month");
    form->Text2->setText("15");
    Times("07:00", "08:00");
    Message("One more");
    boxes.clear();
    Add();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.says);
    EXPECT_EQ(form->store.KindCount(10), c.count);
    EXPECT_EQ(form->store.FindKey(10, "15070008:00"), 0);
    form.reset();
  }
}

// A folder in the way of a list file stands for a full disk or a locked file; the message says
// which of the two failures stopped the save.
TEST_F(EditorWindow, AFailedSaveKeepsTheEditorOpenWithItsRecords) {
  const struct {
    const char* blocked;
    bool beforeStart;  // there when the lists are loaded, so the list cannot be read
    const char* kind;
    const char* says;
  } cases[] = {
      {"list3r.rdf", false, "Wednesday", "a list file in the program folder could not be written"},
      {"list2.rdf", true, "Tuesday", "the file of the list \"Tuesday\" could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    WriteIni("ediset", "0");
    if (c.beforeStart) {
      ASSERT_TRUE(QDir(dir.path()).mkdir(c.blocked));
    }
    Open();
    if (!c.beforeStart) {
      ASSERT_TRUE(QDir(dir.path()).mkdir(c.blocked));
    }
    const int kind = form->cboDate->findText(c.kind);
    form->cboDate->setCurrentText(c.kind);
    AddACallAndStandBy();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(c.says)) << boxes[0].text.toStdString();
    EXPECT_EQ(ReadIni("ediset"), "0");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->prog1->isVisible());
    EXPECT_EQ(form->store.KindCount(kind), 1);
    EXPECT_EQ(form->store.ListsSaved, "n");
    EXPECT_TRUE(QFileInfo(dir.filePath(c.blocked)).isDir());
    form.reset();
    QDir(dir.path()).rmdir(c.blocked);
    for (const QString& name : QDir(dir.path()).entryList({"*.rdf"}, QDir::Files)) QFile::remove(dir.filePath(name));
  }
}

// A lock file the Editor cannot use (here a link planted in its place, which is never followed) is
// named in the message, with the cause, in place of a list file that could not be written.
TEST_F(EditorWindow, ALockFileThatCannotBeUsedIsNamedWithItsCause) {
  const QString lockFile = records::ListsLockPath(dir.path());
  ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), lockFile));
  Open();
  AddACallAndStandBy();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("could not be written")) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(lockFile + "\ncould not be used: it is a symbolic link")) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains("free the folder")) << boxes[0].text.toStdString();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));
}

TEST_F(EditorWindow, ActivateItemCreatesThenRemovesTheStartEntry) {
  QTemporaryDir config;
  const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const QString entry = config.filePath("autostart/Tavrino.desktop");
  Open();
  QTest::mouseClick(form->bMenu, Qt::LeftButton);
  EXPECT_FALSE(form->mnuActivate->isChecked());
  form->mnuActivate->trigger();
  EXPECT_TRUE(QFile::exists(entry));
  form->mnuMenu->hide();
  QTest::mouseClick(form->bMenu, Qt::LeftButton);
  EXPECT_TRUE(form->mnuActivate->isChecked());  // putting the mark did not toggle the entry
  EXPECT_TRUE(QFile::exists(entry));
  form->mnuActivate->trigger();
  EXPECT_FALSE(QFile::exists(entry));
  form->mnuMenu->hide();
  if (hadConfig)
    qputenv("XDG_CONFIG_HOME", oldConfig);
  else
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(EditorWindow, ProgressSweepReenablesTheWindow) {
  Open();
  form->setEnabled(false);
  form->prog1->show();
  for (int i = 0; i < 100; ++i) form->Tp_Timer();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->prog1->isVisible());
  EXPECT_EQ(form->prog1->value(), 0);
}

// The kind box's drop-down list draws its names in the box's own colours, light on dark blue, not
// light grey on the style's light background.
TEST_F(EditorWindow, KindListIsReadable) {
  Open();
  form->cboDate->showPopup();
  QAbstractItemView* view = form->cboDate->view();
  const QImage image = view->viewport()->grab().toImage();
  const QRect monday = view->visualRect(view->model()->index(1, 0)).intersected(image.rect()).adjusted(2, 2, -2, -2);
  const QColor back = image.pixelColor(monday.right() - 2, monday.center().y());
  double best = 1;
  for (int x = monday.left(); x < monday.right(); ++x)
    for (int y = monday.top(); y < monday.bottom(); ++y) best = std::max(best, drawn::Contrast(image.pixelColor(x, y), back));
  form->cboDate->hidePopup();
  EXPECT_GE(best, 4.5) << "the contrast of text the eye reads with ease";
}

// " Day:" stands on the window's own colour, whichever the user chose, in a colour that reads.
TEST_F(EditorWindow, DayCaptionReadsOnTheWindowColour) {
  for (const char* fced : {"", "4210688", "14737632", "65535", "8388608"}) {
    SCOPED_TRACE(fced);
    if (*fced) WriteIni("fced", fced);
    Open();
    const QImage image = form->grab(form->DayCaption->geometry()).toImage();
    const QColor back = image.pixelColor(image.width() - 1, 0);
    double best = 1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y) best = std::max(best, drawn::Contrast(image.pixelColor(x, y), back));
    EXPECT_GE(best, 4.5) << "the contrast of text the eye reads with ease";
    form.reset();
  }
}

// A wheel turned over a drop-down on its way across the window changes nothing: above all, the
// kind box keeps its kind and the message typed stays. Once the box has the focus, the wheel turns it.
TEST_F(EditorWindow, TheWheelTurnsOnlyTheBoxWithTheFocus) {
  Open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Message("Typed");
  auto wheel = [](QWidget* box) {
    const QPointF at = QRectF(box->rect()).center();
    QWheelEvent down(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &down);
  };
  const auto shown = [this](QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
    return form->DTPicker->date().toString("yyyyMMdd");
  };
  form->cboDate->setCurrentText("Special day");
  Message("Typed");
  for (QWidget* box : std::initializer_list<QWidget*>{form->cboDate, form->cboHour, form->cboMinute2, form->DTPicker}) {
    SCOPED_TRACE(box->metaObject()->className());
    form->Text1->setFocus();
    const QString before = shown(box);
    wheel(box);
    EXPECT_EQ(shown(box), before);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(form->Text1->toPlainText(), "Typed");
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    wheel(box);
    EXPECT_NE(shown(box), before);
    if (box == form->cboDate) {
      form->cboDate->setCurrentText("Special day");
      Message("Typed");
    }
  }
}

// Enter, on the main keys or the keypad, presses the command button that has the focus, as Space
// does; a disabled button stays unpressed.
TEST_F(EditorWindow, EnterPressesTheFocusedButton) {
  Open();
  const struct {
    const char* name;
    std::function<QPushButton*()> button;
    Qt::Key key;
  } cases[] = {
      {"Add to List", [this] { return form->btn[0]; }, Qt::Key_Return},
      {"Delete Selected", [this] { return form->btn[1]; }, Qt::Key_Enter},
      {"Change Selected", [this] { return form->btn[2]; }, Qt::Key_Return},
      {"Delete all list", [this] { return form->btn[3]; }, Qt::Key_Enter},
      {"export: Cansel", [this] { return form->ExportDialog().btn[1]; }, Qt::Key_Return},
      {"import: Cansel", [this] { return form->ImportDialog().btn[1]; }, Qt::Key_Enter},
      {"settings: Cancel", [this] { form->mnuSett_Click(); return form->Selection2->btn[1]; }, Qt::Key_Return},
      {"local: Cancel", [this] { form->mnuSett2_Click(); return form->Selection2b->btn[1]; }, Qt::Key_Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPushButton* button = c.button();
    ASSERT_EQ(button->text(), QString(c.name).section(": ", -1));
    QSignalSpy pressed(button, &QPushButton::clicked);
    QTest::keyClick(button, c.key);
    EXPECT_EQ(pressed.count(), 1);
  }
  QPushButton* disabled = form->ExportDialog().btn[0];
  ASSERT_FALSE(disabled->isEnabled());
  QSignalSpy pressed(disabled, &QPushButton::clicked);
  QTest::keyClick(disabled, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 0);
}

// Tab in the message box moves the focus on, as everywhere in the window, and types nothing.
TEST_F(EditorWindow, TabLeavesTheMessageBox) {
  Open();
  form->Text1->setFocus();
  QTest::keyClick(form->Text1, Qt::Key_Tab);
  EXPECT_EQ(form->Text1->toPlainText(), "");
  EXPECT_NE(form->focusWidget(), form->Text1);
}

// On a screen smaller than the window (640 x 480, a scale factor of 2) the window takes the room
// there is, in either layout, and Tab reaches every command, the flat " Stand by " and "Cansel"
// among them, each in sight when it has the focus.
TEST_F(EditorWindow, OnAScreenSmallerThanTheWindowTabReachesEveryCommandInSight) {
  Open();
  const QSize room(620, 380);
  common::FitToRoom(form.get(), room);
  for (const char* tall : {"0", "1"}) {
    SCOPED_TRACE(tall);
    WriteIni("fsrebig", tall);
    form->pActiv();  // its own fit has the test's screen, large enough
    support::ExpectFitsRoom(form.get(), room);
    support::ExpectEveryCommandInSight(form.get(), {"Stand by", "Cansel"});
  }
}

}  // namespace
