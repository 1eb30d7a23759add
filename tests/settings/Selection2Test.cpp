// The settings dialog driven as a person would: Save, Cancel, the preview, the choosers, the
// vacation and weekend controls and the speech tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/units.h"
#include "scheduler/DueEngine.h"
#include "scheduler/Message.h"
#include "settings/SizeChecks.h"
#include "tests/settings/Selection2Fixture.h"
#include "tests/support/Harness.h"
#include "tests/support/Reachable.h"
#include "tests/support/SettingsHeld.h"

using settings::Selection2;

using Selection2Save = DialogTest;
using Selection2Keys = DialogTest;

TEST_F(Selection2Save, WritesEveryKeyThenTheSignalAndTheHostComesBackBehindItsSweep) {
  struct Case {
    bool applyLast;
    std::vector<QString> calls;
  } cases[] = {
      {false, {"apply", "show", "disable", "sweep"}},  // Editor, Notebook
      {true, {"show", "disable", "sweep", "apply"}},   // Calmoro
  };
  for (const Case& c : cases) {
    host.calls.clear();
    host.applyLast = c.applyLast;
    WriteIni("ediset", "0");
    for (const char* key : {"cboh", "textbh", "vsbm"}) WriteIni(key, "stale");
    WriteFile("2.ini");
    Open();
    form->TS[0]->setText("  At  ");
    Click(form->btn[0]);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("2.ini")));
    EXPECT_EQ(ReadIni("ediset"), "1");
    EXPECT_EQ(ReadIni("cboh"), common::DefaultOf("cboh"));
    EXPECT_EQ(ReadIni("vsbm"), "1");
    EXPECT_EQ(ReadIni("textbh"), "At");
    EXPECT_EQ(host.speech[0], "At");
    EXPECT_EQ(ReadIni("mwidth"), QString::number(form->LabelWidth(3)));
  }
}

// Save trims blanks alone: a tab or a line break is part of the text, and so are quotes around it.
// The box then shows what was stored, a line break stored as a blank, and every reader of the
// file (Tavrino's, a dialog opened later) gets the text as the box shows it.
TEST_F(Selection2Save, SpeechTextsLoseOnlyTheirBlanksAndShowWhatWasSaved) {
  Open();
  form->TS[0]->setText("  \tat\t  ");
  form->TS[1]->setText(" \"Hello there\" ");
  form->TS[2]->setText("'o'");
  form->TS[3]->setText(" two\nlines ");
  form->TS[4]->setText("   ");
  Click(form->btn[0]);
  const QStringList saved = {"\tat\t", "\"Hello there\"", "'o'", "two lines", ""};
  for (int i = 0; i < saved.size(); ++i) EXPECT_EQ(form->TS[i]->text(), saved[i]) << i;
  EXPECT_EQ(host.speech[0], "\tat\t");
  EXPECT_EQ(ReadIni("textbh"), "\tat\t");
  EXPECT_EQ(ReadIni("textah"), "\"Hello there\"");
  const scheduler::SpeechTexts read = scheduler::ReadEngineSettings().speech;
  EXPECT_EQ(QStringList({read.beforeHour, read.afterHour, read.beforeMinutes, read.afterMinutes, read.beforeMessage}),
            saved)
      << "as Tavrino reads them";

  Open(false);  // Set reads its texts from the file
  for (int i = 0; i < saved.size(); ++i) EXPECT_EQ(form->TS[i]->text(), saved[i]) << i;
}

// The settings file keeps 254 characters of a value: a box whose text goes there takes no more,
// so what it shows is what every program reads back, and the next Save elsewhere cuts nothing.
TEST_F(Selection2Save, BoxesThatGoIntoTheSettingsFileTakeNoMoreThanItKeeps) {
  Open();
  form->Check1[0]->click();  // the vacation day boxes take input
  const QString face = QString::fromUtf8("😀");
  struct Box {
    const char* key;
    QLineEdit* edit;
  } boxes[] = {{"textbh", form->TS[0]}, {"onemins2", form->TS[13]}, {"dd(0)", form->CboD[0]->lineEdit()}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.key);
    b.edit->clear();
    QApplication::clipboard()->setText("a" + face.repeated(200));
    b.edit->paste();
    EXPECT_LE(b.edit->text().size(), kIniValueMax);
    EXPECT_FALSE(b.edit->text().back().isSurrogate() && !b.edit->text().back().isLowSurrogate())
        << "no half of a character at the cut";
    b.edit->clear();
    QApplication::clipboard()->setText(QString(10000, 'x'));
    b.edit->paste();
    EXPECT_EQ(b.edit->text(), QString(kIniValueMax, 'x'));
  }
  Click(form->btn[0]);
  for (const Box& b : boxes) EXPECT_EQ(ReadIni(b.key), QString(kIniValueMax, 'x')) << b.key;
}

// A shared install: the user may write the settings file but not its folder. Save stores every key
// in place. Where not even the file may be written, Save says so, and the dialog stays open with the
// user's choices, so that nothing is lost unseen; a Save once the file is writable stores them.
TEST_F(Selection2Save, InAFolderThatRefusesNewFiles) {
  for (bool fileWritable : {true, false}) {
    for (bool hosted : {true, false}) {
      SCOPED_TRACE(std::string(fileWritable ? "the file writable" : "nothing writable") +
                   (hosted ? ", hosted" : ", Set"));
      WriteIni("ediset", "0");
      WriteIni("vclose", "1");
      host.calls.clear();
      boxes.clear();
      Open(hosted);
      Pick(form->cbo[5], "30");
      const QByteArray stored = ReadFile("Brovik_Studio.INI");
      QFile::setPermissions(SettingsFile, fileWritable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
      {
        const harness::ObeyFilePermissions asAUser;
        Click(form->btn[0]);
      }
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QFile::setPermissions(SettingsFile, QFile::ReadOwner | QFile::WriteOwner);
      if (fileWritable) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(ReadIni("vclose"), "30");
        EXPECT_EQ(ReadIni("ediset"), hosted ? "1" : "4");
        EXPECT_FALSE(form->isVisible());
        continue;
      }
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(boxes[0].text.contains("could not be written")) << boxes[0].text.toStdString();
      EXPECT_TRUE(boxes[0].text.contains("were not saved"));
      EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
      EXPECT_TRUE(form->isVisible());
      EXPECT_TRUE(host.calls.empty()) << "the host stays hidden behind the dialog";
      Click(form->btn[0]);
      EXPECT_EQ(ReadIni("vclose"), "30");
      EXPECT_EQ(ReadIni("ediset"), hosted ? "1" : "4");
      EXPECT_FALSE(form->isVisible());
    }
  }
}

// On a full disk the settings file stays as it was, byte for byte, and the user is told once what
// was lost. A Save that was not stored keeps the dialog open with the user's choices.
TEST_F(Selection2Save, OnAFullDiskTheFileStaysAsItWasAndTheUserIsToldOnce) {
  const struct {
    const char* name;
    bool hosted;
    int button;
    const char* lost;
  } cases[] = {{"Save", true, 0, "were not saved"},
               {"Set's Save", false, 0, "were not saved"},
               {"Set's Cancel", false, 1, "Tavrino was not told"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    host.calls.clear();
    Open(c.hosted);
    Pick(form->cbo[5], "30");
    const QByteArray stored = ReadFile("Brovik_Studio.INI");
    {
      const harness::FileSizeLimit full(64);
      Click(form->btn[c.button]);
    }
    EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("The settings file could not be written:\n" + SettingsFile))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(c.lost)) << boxes[0].text.toStdString();
    EXPECT_EQ(form->isVisible(), c.button == 0);
    EXPECT_TRUE(host.calls.empty());
  }
}

// Another program stopped amid its settings write: each Save (and Set's Cancel) waits for the file
// once, the dialog going on meanwhile; what is chosen meanwhile is what is saved when the file comes
// free, and a wait that runs out says who kept the file, what was lost and what to do.
TEST_F(Selection2Save, WhileAnotherProgramKeepsTheSettingsFileTheDialogGoesOnAndWaitsOnce) {
  constexpr int kLimit = harness::SettingsHeld::kLimitMs;
  const struct {
    const char* name;
    bool hosted;
    int button;
    bool letsGo;
    const char* lost;
  } cases[] = {{"Save", true, 0, false, "press \"Save\" again in a moment"},
               {"Save, the file let go meanwhile", true, 0, true, nullptr},
               {"Set's Save", false, 0, false, "press \"Save\" again in a moment"},
               {"Set's Cancel", false, 1, false, "Tavrino was not told"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    host.calls.clear();
    WriteIni("vclose", "15");
    Open(c.hosted);
    const QByteArray stored = ReadFile("Brovik_Studio.INI");
    harness::SettingsHeld held(dir.path());
    ASSERT_TRUE(held.Stopped());
    const harness::Waited w = harness::WaitLive(
        [&] { Click(form->btn[c.button]); }, [&] { return !boxes.empty() || !form->isVisible(); }, 4 * kLimit, [&] {
          EXPECT_TRUE(form->isVisible() && form->isEnabled());
          QTest::mouseClick(form->TabStrip1, Qt::LeftButton, Qt::NoModifier, form->TabStrip1->tabRect(3).center());
          EXPECT_EQ(form->TabStrip1->currentIndex(), 3) << "a click on a tab meanwhile is taken";
          Pick(form->cbo[5], "30");
          if (c.letsGo) held.LetGo();
        });
    ASSERT_TRUE(w.ended);
    harness::ExpectStayedLive(w);
    if (c.letsGo) {
      harness::ExpectEndedOnceFree(w);
      EXPECT_TRUE(boxes.empty());
      EXPECT_FALSE(form->isVisible());
      EXPECT_EQ(ReadIni("vclose"), "30") << "what was chosen meanwhile is saved";
      EXPECT_EQ(ReadIni("ediset"), "1");
      continue;
    }
    EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
    ASSERT_EQ(boxes.size(), 1u);
    const QString said = boxes[0].text;
    harness::ExpectToldHeld(w, kLimit, said, SettingsFile, c.lost);
    EXPECT_FALSE(said.contains("make the file writable")) << said.toStdString();
    EXPECT_EQ(form->isVisible(), c.button == 0);
    if (c.button == 0) EXPECT_EQ(form->cbo[5]->currentText(), "30") << "the choices stay in the dialog";
    EXPECT_TRUE(host.calls.empty());
  }
}

TEST_F(Selection2Save, SaveOwnCorrectionsShowInTheControls) {
  Open();
  form->TabStrip1->setCurrentIndex(6);
  form->Check1[0]->click();  // vacation on, but no kind group ticked
  EXPECT_TRUE(form->CboD[0]->isEnabled());
  EXPECT_EQ(host.flags.value(0), "1");
  Pick(form->cbo[1], "08");
  Pick(form->cbo[6], "05");
  form->Label[20]->setFont(QFont("Sans", 20));
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("chch"), "0,0,0,0,0,0");
  EXPECT_FALSE(form->Check1[0]->isChecked());
  EXPECT_FALSE(form->CboD[0]->isEnabled());
  EXPECT_EQ(host.flags.value(0), "0");
  EXPECT_EQ(ReadIni("cbov") + ReadIni("cbov2"), "0808");
  EXPECT_EQ(form->cbo[6]->currentText(), "08");
  EXPECT_EQ(ReadIni("lfsize"), "16");
}

TEST_F(Selection2Save, WeekendsAsWeekdayNumbersAndAnUnknownNumberKept) {
  WriteIni("w3", "9");
  Open();
  EXPECT_EQ(form->cbo[4]->currentIndex(), -1);
  Pick(form->cbo[2], "Sunday");
  Pick(form->cbo[3], "Saturday");
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("w1") + ReadIni("w2") + ReadIni("w3"), "179");
}

TEST_F(Selection2Save, AnEmptySettingsFileLoadsDefaultsAndSavesThem) {
  QFile::remove(SettingsFile);
  Open();
  Click(form->btn[0]);
  for (const char* key : {"mformc", "cboh", "chch", "w1", "vclose", "lfont", "mm(1)"})
    EXPECT_EQ(ReadIni(key), common::DefaultOf(key)) << key;
}

using Selection2Cancel = DialogTest;

TEST_F(Selection2Cancel, RestoresTheStoredValuesRewritesTheMessageFileAndWritesNoKey) {
  WriteIni("ediset", "2");
  Open();
  const QByteArray stored = ReadFile("Brovik_Studio.INI");
  Pick(form->cbo[5], "30");
  form->SetSwatchColor(2, Qt::red);
  form->TS[4]->setText("changed");
  Click(form->btn[5]);  // Test
  Click(form->btn[1]);  // Cancel
  EXPECT_EQ(host.calls, std::vector<QString>{"show"});
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadFile("Brovik_Studio.INI"), stored);
  EXPECT_EQ(form->cbo[5]->currentText(), common::DefaultOf("vclose"));
  EXPECT_EQ(form->TS[4]->text(), "Message");
  const QStringList line = MessageLine();
  ASSERT_EQ(line.size(), 14);
  EXPECT_EQ(line[0], "09:41");
  EXPECT_EQ(line[3], common::DefaultOf("vclose"));
  EXPECT_EQ(line[6], common::DefaultOf("mformc"));
  EXPECT_EQ(line[13], "    Text of Message Here...");
}

TEST_F(Selection2Cancel, ReopenedAfterCancelsKeepsOneListOfMonths) {
  Open();
  for (int i = 0; i < 3; ++i) {
    Click(form->btn[1]);
    form->show();
  }
  EXPECT_EQ(form->CboM[0]->count(), 12);
  EXPECT_EQ(form->CboM[1]->count(), 12);
}

using Selection2Preview = DialogTest;

TEST_F(Selection2Preview, TestWritesTheSampleSizesOfTheChosenLines) {
  Open();
  PickLineCounts("20", "03", "08");
  Click(form->btn[5]);
  const QStringList line = MessageLine();
  ASSERT_EQ(line.size(), 14);
  scheduler::FontMeasurer measure(form->Label[3]->font());
  EXPECT_EQ(line[4].toInt(), qRound(measure.WidthTwips(QString(20, 'X'))));
  EXPECT_EQ(line[5].toInt(), qRound(measure.HeightTwips("X\r\nX\r\nX")));
  EXPECT_EQ(line[10], form->Label[3]->font().family());
}

// "Test" on a full disk: the message file stays as it was, the user is told, and no window is
// started on the message the file still holds.
TEST_F(Selection2Preview, TestThatCannotWriteTheMessageFileSaysSoAndStartsNoWindow) {
  WriteFile("m2", "#!/bin/sh\necho m2 >> \"$(dirname \"$0\")/started.log\"\n");
  QFile::setPermissions(dir.filePath("m2"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray old = "09:00*%*12*%*0*%*1*%*6300*%*1665*%*0*%*0*%*0*%*24*%*Arial*%*False*%*False*%*Old\r\n";
  WriteFile("m.rdf", old);
  Open();
  {
    const harness::FileSizeLimit full(64);
    Click(form->btn[5]);
  }
  EXPECT_EQ(ReadFile("m.rdf"), old);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The message file could not be written:\n" + dir.filePath("m.rdf") +
                               "\nFile too large.\n\nThe test message is not shown.");
  EXPECT_EQ(boxes[0].title, "Editor");

  Click(form->btn[5]);  // with room again
  ASSERT_TRUE(harness::WaitUntil([&] { return ReadFile("started.log") == "m2\n"; }));
  EXPECT_EQ(MessageLine().value(13), "    Text of Message Here...");
  QTest::qWait(200);
  EXPECT_EQ(ReadFile("started.log"), "m2\n") << "the test on the full disk started nothing";
}

TEST_F(Selection2Save, SavedSizesMeasureTheChosenLineCounts) {
  Open();
  PickLineCounts("20", "03", "08");
  Click(form->btn[0]);
  const auto twips = [](double v) { return QString::number(qRound(v)); };
  scheduler::FontMeasurer message(form->Label[3]->font());
  scheduler::FontMeasurer forms(form->Label[7]->font());
  const QString eight = QStringList(8, "X").join("\r\n");
  EXPECT_EQ(ReadIni("mwidth"), twips(message.WidthTwips(QString(20, 'X'))));
  EXPECT_EQ(ReadIni("mheith"), twips(message.HeightTwips("X\r\nX\r\nX")));
  EXPECT_EQ(ReadIni("mheith2"), twips(message.HeightTwips(eight)));
  EXPECT_EQ(ReadIni("m2width"), twips(forms.WidthTwips(QString(20, 'X'))));
  EXPECT_EQ(ReadIni("m2heith"), twips(forms.HeightTwips("X\r\nX\r\nX")));
  EXPECT_NE(ReadIni("mheith2"), ReadIni("mheith"));
}

TEST_F(Selection2Preview, RefusedLineLengthReturnsToTheStoredValue) {
  WriteIni("cboh", "30");
  Open();
  form->ScreenWidth = 100000;
  Pick(form->cbo[0], "40");  // accepted on a wide screen
  EXPECT_TRUE(boxes.empty());
  form->ScreenWidth = 100;
  Pick(form->cbo[0], "70");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, settings::kLineWiderThanDesktop);
  EXPECT_EQ(boxes[0].title, "Editor");
  EXPECT_EQ(form->cbo[0]->currentText(), "30");
}

TEST_F(Selection2Preview, RefusedMessageFontFallsBackToTheStoredOne) {
  WriteIni("mfont", "Serif");
  Open();
  form->ScreenWidth = 2000;
  QFont huge("Sans", 72);
  choosers->fonts = {huge, huge};
  reply = QMessageBox::Yes;  // first refusal: choose again, starting from the refused font
  boxes.clear();
  platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
    boxes.push_back(call);
    return boxes.size() == 1 ? QMessageBox::Yes : QMessageBox::No;
  });
  Click(form->btn[6]);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, settings::kMessageFontTooWide);
  EXPECT_EQ(boxes[0].title, "");
  ASSERT_EQ(choosers->opened.size(), 2u);
  EXPECT_EQ(choosers->opened[1].pointSize(), 72);
  EXPECT_EQ(form->Label[3]->font().family(), "Serif");
  EXPECT_TRUE(form->PrimeMessageFont);
}

TEST_F(Selection2Preview, AcceptedFontsAndColoursAreSaved) {
  Open();
  choosers->fonts = {QFont("Serif", 11, QFont::Bold), QFont("Mono", 9)};
  choosers->colors = {QColor(0x10, 0x20, 0x30)};
  Click(form->btn[6]);
  Click(form->btn[7]);
  Click(form->btn[2]);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Label[9]->font().family(), "Serif");
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("mfont") + ReadIni("mfsize") + ReadIni("mbold"), "Serif11True");
  EXPECT_EQ(ReadIni("m2font") + ReadIni("m2fsize"), "Mono9");
  EXPECT_EQ(ReadIni("mformc"), QString::number(0x302010));
}

// The real font chooser takes whole points: a stored size the user leaves alone there is saved as it
// was, for each of the three fonts.
TEST_F(Selection2Preview, SizesAcceptedUnchangedInTheRealChooserAreSavedAsStored) {
  for (const char* size : {"8", "10.5", "8.25", "12"}) {
    SCOPED_TRACE(size);
    for (const char* key : {"mfsize", "m2fsize", "lfsize"}) WriteIni(key, size);
    Open();
    form->SetChoosers(std::make_unique<settings::Choosers>());
    for (int font : {6, 7, 8}) {
      bool shown = false;
      QTimer::singleShot(0, [&shown] {
        if (auto* chooser = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
          shown = true;
          chooser->accept();
        }
      });
      Click(form->btn[font]);
      EXPECT_TRUE(shown) << font;
    }
    Click(form->btn[0]);
    for (const char* key : {"mfsize", "m2fsize", "lfsize"}) EXPECT_EQ(ReadIni(key).toStdString(), size) << key;
    EXPECT_TRUE(boxes.empty());
  }
}

using Selection2Vacation = DialogTest;

TEST_F(Selection2Vacation, MonthPicksRefillTheDayLists) {
  WriteIni("mm(0)", "0");
  WriteIni("dd(0)", "31");
  WriteIni("chch", "1,0,0,1,0,0");
  Open();
  EXPECT_EQ(host.flags.join(','), "1,0,0,1,0,0");
  EXPECT_EQ(form->Check1[0]->text(), "<< uncheck to Disable vacation settings!");
  Pick(form->CboM[0], "April");
  EXPECT_EQ(form->CboD[0]->currentText(), "30");
  Pick(form->CboM[0], "January");
  EXPECT_EQ(form->CboD[0]->currentText(), "30");
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("mm(0)") + "/" + ReadIni("dd(0)"), "0/30");
  EXPECT_EQ(ReadIni("mm(1)"), common::DefaultOf("mm(1)"));
  EXPECT_EQ(ReadIni("chch"), "1,0,0,1,0,0");
}

// A month name typed into a month box counts, in any letter case, once the user leaves the box: its
// day list is refilled for that month and "Save" writes it. A word that names no month changes nothing.
TEST_F(Selection2Vacation, ATypedMonthCountsWhenTheFocusLeavesTheBox) {
  const struct {
    const char* typed;
    const char* month;  // mm(1) written
    int days;           // listed in the end day box
    const char* day;    // dd(1) written
  } cases[] = {{"february", "1", 29, "29"}, {"MARCH", "2", 31, "30"}, {"May", "4", 31, "30"}, {"Smarch", "3", 30, "30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteIni("mm(1)", "3");  // April
    WriteIni("dd(1)", "30");
    WriteIni("chch", "1,1,0,0,0,0");
    Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* typing = form->CboM[1]->lineEdit();
    typing->setFocus();
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, c.typed);
    form->CboD[0]->setFocus();  // the user moves on
    EXPECT_FALSE(typing->hasFocus());
    EXPECT_EQ(form->CboD[1]->count(), c.days);
    Click(form->btn[0]);
    EXPECT_EQ(ReadIni("mm(1)") + "/" + ReadIni("dd(1)"), QString(c.month) + "/" + c.day);
  }
}

TEST_F(Selection2Vacation, SwitchOffKeepsTheGroups) {
  WriteIni("chch", "1,1,0,0,0,1");
  Open();
  form->Check1[0]->click();
  EXPECT_FALSE(form->Check1[1]->isEnabled());
  EXPECT_EQ(host.flags.join(','), "0,1,0,0,0,1");
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("chch"), "0,1,0,0,0,1");
}

namespace {

class RecordingVoice : public platform::Voice {
 public:
  explicit RecordingVoice(QStringList* said) : said_(said) {}
  void Speak(const QString& text) override { *said_ << text; }
  void WaitUntilDone() override {}

 private:
  QStringList* said_;
};

}  // namespace

using Selection2Speech = DialogTest;

TEST_F(Selection2Speech, EachTestSpeaksItsOwnGroupAsTyped) {
  Open();
  QStringList said;
  form->SetVoiceFactory([&] { return std::make_unique<RecordingVoice>(&said); });
  form->TS[7]->setText("Slide at");
  form->TSSample[1]->setPlainText("   ");
  Click(form->btn[9]);
  Click(form->btn[11]);
  ASSERT_EQ(said.size(), 4);
  EXPECT_EQ(said[0].simplified(), "Now 10 hours and 35 minutes Message");
  EXPECT_EQ(said[1], "The message text");
  EXPECT_EQ(said[2].simplified(), "Slide at 10 h a 35 m M");
  EXPECT_EQ(said[3], "");
  EXPECT_NE(form->TestVoice, nullptr);
}

TEST_F(Selection2Speech, SpeakChecksComparedWithZero) {
  WriteIni("vsbm", "2");
  WriteIni("vsssm", "0");
  Open();
  EXPECT_TRUE(form->Check[0]->isChecked());
  EXPECT_FALSE(form->Check[7]->isChecked());
  Click(form->btn[0]);
  EXPECT_EQ(ReadIni("vsbm") + ReadIni("vsssm"), "10");
}

using Selection2Tabs = DialogTest;

TEST_F(Selection2Tabs, OneFrameAtATimeAndTheLastTabKeptWhenReopened) {
  Open();
  EXPECT_TRUE(form->FrameList1[1]->isVisible());
  form->TabStrip1->setCurrentIndex(3);  // "Forms"
  EXPECT_FALSE(form->FrameList1[1]->isVisible());
  EXPECT_TRUE(form->FrameList1[4]->isVisible());
  Click(form->btn[1]);
  form->show();
  EXPECT_EQ(form->ShownTab, 4);
  EXPECT_TRUE(form->FrameList1[4]->isVisible());
  EXPECT_FALSE(form->btn[16]->isHidden());  // window colours belong to the built-in dialog
}

// On a screen smaller than the dialog (640 x 480 and less, a scale factor of 2) the window takes the
// room there is, and Tab reaches Save, Cancel and every tab, each in sight when it has the focus;
// on a screen it fits, it keeps its size.
TEST_F(Selection2Tabs, OnAScreenSmallerThanTheDialogTabReachesEveryCommandInSight) {
  for (const bool hosted : {true, false}) {
    SCOPED_TRACE(hosted ? "hosted" : "Set");
    Open(hosted);
    EXPECT_EQ(form->size(), QSize(platform::TwipsToPixels(11085), platform::TwipsToPixels(7000)));
    for (const QSize room : {QSize(620, 440), QSize(640, 380)}) {
      support::ExpectFitsRoom(form.get(), room);
      const support::Reach reach = support::TabThrough(form.get());
      for (const QString command : {"Save", "Cancel", "Messages", "Mix", "Weekends", "Forms", "Slide Show",
                                    "Speeking", "Vacation"})
        EXPECT_TRUE(reach.reached.contains(command)) << command.toStdString();
      EXPECT_EQ(reach.outOfSight.join(", ").toStdString(), "") << "had the focus out of sight";
    }
    Click(form->btn[1]);
  }
}

// The pages turn on Ctrl+Tab and its kin wherever the keys land (a text box, a list, the strip),
// wrapping at the ends, in the dialog a program hosts and in Set's; the box keeps its text.
TEST_F(Selection2Keys, CtrlTabAndCtrlPageKeysTurnThePagesAndWrap) {
  for (bool hosted : {true, false}) {
    SCOPED_TRACE(hosted ? "hosted" : "Set");
    Open(hosted);
    ASSERT_EQ(form->TabStrip1->currentIndex(), 0);
    const auto shownControl = [&] {
      for (QWidget* w : form->FrameList1[form->TabStrip1->currentIndex() + 1]->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)))
          return w;
      return static_cast<QWidget*>(form->TabStrip1);
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int shown;
    } steps[] = {
        {Qt::Key_Tab, ctrl, 1},      {Qt::Key_PageDown, ctrl, 2},  {Qt::Key_PageUp, ctrl, 1},
        {Qt::Key_Backtab, ctrlShift, 0}, {Qt::Key_Backtab, ctrlShift, 6}, {Qt::Key_Tab, ctrl, 0},
        {Qt::Key_PageUp, ctrl, 6},   {Qt::Key_PageDown, ctrl, 0},
    };
    for (const auto& step : steps) {
      QWidget* target = shownControl();
      const auto* edit = qobject_cast<QLineEdit*>(target);
      const QString before = edit ? edit->text() : QString();
      QTest::keyClick(target, step.key, step.mods);
      EXPECT_EQ(form->TabStrip1->currentIndex(), step.shown) << target->metaObject()->className();
      EXPECT_TRUE(form->FrameList1[step.shown + 1]->isVisible());
      if (edit) EXPECT_EQ(edit->text(), before);
    }
    // The same from a speech text box of the sixth page, which takes plain keys itself.
    form->TabStrip1->setCurrentIndex(5);
    QTest::keyClick(form->TS[0], Qt::Key_Tab, ctrl);
    EXPECT_EQ(form->TabStrip1->currentIndex(), 6);
    form->close();
  }
}
