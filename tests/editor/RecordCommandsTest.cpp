// Changing, deleting and clearing records, and a clicked row filling the entry controls.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>

#include "common/About.h"
#include "editor/XPButton.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/HugeText.h"

namespace {

// Five Monday records in key order; the third is 07:30 / 08:00 "Call".
const QByteArray kMonday =
    "06:0006:30*%*shm11One*%*07:0007:15*%*shm11Two*%*07:3008:00*%*shm11Call*%*"
    "08:0008:30*%*shm11Four*%*09:0009:30*%*shm11Five*%*\r\n";

class RecordCommands : public EditorWindow {
 protected:
  void OpenOn(const QString& kind) {
    Open();
    form->cboDate->setCurrentText(kind);
    boxes.clear();
  }
  void Click(int index) { QTest::mouseClick(form->btn[index], Qt::LeftButton); }
  QStringList Keys(int kind) {
    QStringList keys;
    for (const records::Row& row : form->store.List[kind]) keys << row.key;
    return keys;
  }
  QString Boxes() {
    return form->cboHour->currentText() + form->cboMinute->currentText() + form->cboHour2->currentText() +
           form->cboMinute2->currentText();
  }
  void ExpectOneBox(const QString& text, const QString& title, QMessageBox::Icon icon) {
    ASSERT_EQ(boxes.size(), 1u) << text.toStdString();
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].title, title);
    EXPECT_EQ(boxes[0].icon, icon);
    boxes.clear();
  }
};

TEST_F(RecordCommands, DeleteAndChangeWithNothingSelectedRefuse) {
  WriteFile("list1.rdf", kMonday);
  struct Setup {
    const char* name;
    const char* kind;
    std::function<void()> act;
  };
  const std::vector<Setup> setups = {
      {"empty kind", "Tuesday", [] {}},
      {"rows, none clicked", "Monday", [] {}},
      {"row clicked, then unselected", "Monday",
       [&] {
         ClickRow(2);
         ClickRow(2, Qt::ControlModifier);
       }},
  };
  for (const Setup& s : setups) {
    for (int index : {1, 2}) {
      SCOPED_TRACE(testing::Message() << s.name << ", button " << index);
      OpenOn(s.kind);
      s.act();
      EXPECT_TRUE(StoredSelection(1).empty());
      Click(index);
      ExpectOneBox("Nothing is selected!", "Notice", QMessageBox::Information);
      EXPECT_EQ(form->store.KindCount(1), 5);
    }
  }
}

TEST_F(RecordCommands, AfterAKindSwitchNothingActsOnTheRowNoLongerShownSelected) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  ClickRow(2);
  form->cboDate->setCurrentText("Tuesday");
  form->cboDate->setCurrentText("Monday");
  ASSERT_TRUE(ShownSelection().empty());
  ASSERT_EQ(StoredSelection(1), std::vector<int>{2});  // the kind switch keeps the stored flag
  const QStringList before = Keys(1);

  Times("10:00", "10:30");
  Message("Replaced");
  Click(2);
  ExpectOneBox("Nothing is selected!", "Notice", QMessageBox::Information);
  EXPECT_EQ(Keys(1), before);

  Click(1);
  ExpectOneBox("Please select a record. ", "Notice", QMessageBox::Information);
  EXPECT_EQ(Keys(1), before);
  EXPECT_TRUE(form->Text1->toPlainText().isEmpty());
}

TEST_F(RecordCommands, DeletingLeavesTheRowsNumberedAndNoneSelected) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  ClickRow(5);
  Times("09:00", "08:00");  // deleting does not look at the times
  Click(1);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(form->List[12]->topLevelItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(i, 0), QString::number(i + 1));
  EXPECT_EQ(Keys(1), QStringList({"06:0006:30", "07:0007:15", "07:3008:00", "08:0008:30"}));
  EXPECT_TRUE(ShownSelection().empty());
  EXPECT_TRUE(StoredSelection(1).empty());
  EXPECT_EQ(form->List[12]->currentItem(), form->List[12]->topLevelItem(3));  // stays at the end
  EXPECT_TRUE(form->Text1->toPlainText().isEmpty());

  ClickRow(2);
  Click(1);
  EXPECT_EQ(Keys(1), QStringList({"06:0006:30", "07:3008:00", "08:0008:30"}));
  EXPECT_EQ(Cell(1, 3), "08:00| Call");
  EXPECT_EQ(Cell(1, 0), "2");
}

TEST_F(RecordCommands, AChangeMovesTheRowToItsNewKeyAndSelectsIt) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  ClickRow(3);
  Times("09:00", "08:00");
  Click(2);
  ExpectOneBox("The ActionTime can't be over the MessageTime!", "Notice", QMessageBox::Information);
  EXPECT_EQ(form->store.FindKey(1, "07:3008:00"), 3);

  Times("08:15", "08:45");
  Message("Call later  ");
  Click(2);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Keys(1), QStringList({"06:0006:30", "07:0007:15", "08:0008:30", "08:1508:45", "09:0009:30"}));
  EXPECT_EQ(form->store.List[1][3].field, "shm11Call later");
  EXPECT_EQ(ShownSelection(), std::vector<int>{4});
  EXPECT_EQ(StoredSelection(1), std::vector<int>{4});
  EXPECT_EQ(Cell(3, 0), "4");
  EXPECT_EQ(Cell(3, 3), "08:45| Call later");
}

TEST_F(RecordCommands, ARefusedChangeKeepsTheOldRecordAndOnlyDayKindsCheckTheDay) {
  struct Case {
    const char* kind;
    const char* file;
    const char* record;
    const char* day;  // typed into the day box after the click; "" leaves it
    const char* message;
    const char* refusal;  // "" when the change is made
  } cases[] = {
      {"Monday", "list1.rdf", "07:3008:00", "x", "Changed", ""},  // the hidden day box is not checked
      {"Everyday", "list0.rdf", "07:3008:00", "", "*%* \n ", "The message is empty!"},
      {"Each month", "list10.rdf", "10073008:00", "32", "Changed", "Please enter a number from 1 to 31"},
      {"Each year", "list9.rdf", "0410073008:00", "31", "Changed", "April has only 30 days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    WriteFile(c.file, QByteArray(c.record) + "*%*shm11Call*%*\r\n");
    OpenOn(c.kind);
    ClickRow(1);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    if (*c.day) form->Text2->setText(c.day);
    Message(c.message);
    Click(2);
    const int kind = form->cboDate->currentIndex();
    ASSERT_EQ(form->store.KindCount(kind), 1);
    if (*c.refusal) {
      ExpectOneBox(c.refusal, "Editor", QMessageBox::NoIcon);
      EXPECT_EQ(form->store.List[kind][0].field, "shm11Call");
      EXPECT_EQ(StoredSelection(kind), std::vector<int>{1});
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(form->store.List[kind][0].field, "shm11Changed");
    }
    QFile::remove(dir.filePath(c.file));
  }
}

// A change is a delete and an add; when the add still fails, the old record must not be lost.
TEST_F(RecordCommands, AChangeWhoseNewRecordCannotBeMadeKeepsTheOldOne) {
  WriteFile("list9.rdf", "0315073008:00*%*shm11Ides*%*\r\n");
  OpenOn("Each year");
  ClickRow(1);
  form->CboM->setCurrentIndex(-1);  // no month: the day check lets "45" through
  form->Text2->setText("45");
  Click(2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("could not be added")) << boxes[0].text.toStdString();
  EXPECT_EQ(Keys(9), QStringList{"0315073008:00"});
  EXPECT_EQ(form->store.List[9][0].field, "shm11Ides");
  EXPECT_EQ(ShownSelection(), std::vector<int>{1});
}

// A list file written elsewhere may hold more than a list can take new: it loads whole and says so,
// and a change of one of its records replaces the record, or keeps it when the change is refused.
TEST_F(RecordCommands, AListFullerThanALimitLoadsWholeAndAChangeLosesNoRecord) {
  QByteArray eachYear;
  for (int i = 0; i < 1001; ++i)
    eachYear += QString("%1%2%3%4*%*shm11r%5*%*")
                    .arg(1 + i % 12, 2, 10, QChar('0'))
                    .arg(1 + i / 12 % 28, 2, 10, QChar('0'))
                    .arg(730 + i / 336, 4, 10, QChar('0'))
                    .arg("08:00")
                    .arg(i)
                    .toLatin1();
  WriteFile("list9.rdf", eachYear + "\r\n");
  Open();
  ExpectOneBox("A list can hold 1000 records, and these files hold more:\n1001 records in list9.rdf (\"Each year\")\n"
               "Every record is shown and is saved again. Records of such a list can be changed or deleted, but no "
               "record can be added to it while it holds 1000 or more.",
               "Notice", QMessageBox::Information);
  form->cboDate->setCurrentText("Each year");
  ASSERT_EQ(Keys(9).front(), "0101073008:00");

  ClickRow(1);
  Message("Changed");
  Click(2);
  EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
  ASSERT_EQ(form->store.KindCount(9), 1001);
  EXPECT_EQ(form->store.List[9][0].field, "shm11Changed");

  ClickRow(1);
  form->CboM->setCurrentIndex(-1);  // no month: the day check lets "45" through, the add refuses
  form->Text2->setText("45");
  Message("Refused");
  Click(2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("could not be added")) << boxes[0].text.toStdString();
  boxes.clear();
  ASSERT_EQ(form->store.KindCount(9), 1001);
  EXPECT_EQ(form->store.List[9][0].key, "0101073008:00");
  EXPECT_EQ(form->store.List[9][0].field, "shm11Changed");

  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  const QList<records::RawRecord> saved = records::SplitList(ReadFile("list9.rdf"));
  EXPECT_EQ(saved.size(), 1001);
  EXPECT_EQ(saved.front(), (records::RawRecord{"0101073008:00", "shm11Changed"}));
}

TEST_F(RecordCommands, DeleteAllListAsksAndClearsOnlyTheKindShownOnYes) {
  WriteFile("list1.rdf", kMonday);
  WriteFile("list0.rdf", "07:3008:00*%*shm11Daily*%*\r\n");
  OpenOn("Monday");
  const QString question = "Do you want to delete all : 'Monday' list ?";

  reply = QMessageBox::No;
  Click(3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  ExpectOneBox(question, "", QMessageBox::Question);
  EXPECT_EQ(form->store.KindCount(1), 5);
  EXPECT_EQ(form->List[12]->topLevelItemCount(), 5);

  reply = QMessageBox::Yes;
  Click(3);
  ExpectOneBox(question, "", QMessageBox::Question);
  EXPECT_EQ(form->store.KindCount(1), 0);
  EXPECT_EQ(form->List[12]->topLevelItemCount(), 0);
  EXPECT_EQ(form->store.KindCount(0), 1);

  Click(3);
  ExpectOneBox("The list is empty!", "", QMessageBox::Information);
}

TEST_F(RecordCommands, AClickedRowFillsTheBoxesOfItsKind) {
  WriteIni("oldrec", "0");
  WriteFile("list1.rdf", kMonday);
  WriteFile("list8.rdf", "20240305073008:00*%*shm11Past*%*\r\n");
  WriteFile("list9.rdf", "0315073008:00*%*shm11Ides*%*0331073008:00*%*shm11End*%*0430073008:00*%*shm11April*%*\r\n");
  WriteFile("list11.rdf",
            "20073008:0010*%*shm11Ten*%*23073008:0007*%*shm11Seven*%*30073008:0000*%*shm11Last*%*\r\n");
  struct Case {
    const char* kind;
    int row;
    const char* text;
    std::function<void()> check;
  } cases[] = {
      {"Monday", 3, "Call", [] {}},
      {"Special day", 1, "Past", [&] { EXPECT_EQ(form->DTPicker->date(), QDate(2024, 3, 5)); }},
      {"Each year", 1, "Ides",
       [&] {
         EXPECT_EQ(form->Text2->text(), "15");
         EXPECT_EQ(form->CboM->currentText(), "March");
       }},
      // The day is filled before the month, so 30 April never meets March's or April's limit wrongly.
      {"Each year", 2, "End", [&] { EXPECT_EQ(form->Text2->text(), "31"); }},
      {"Each year", 3, "April", [&] { EXPECT_EQ(form->CboM->currentText(), "April"); }},
      {"LD of month", 1, "Ten", [&] { EXPECT_EQ(form->ComboLD->currentText(), "10"); }},
      {"LD of month", 2, "Seven", [&] { EXPECT_EQ(form->ComboLD->currentText(), "7"); }},
      {"LD of month", 3, "Last", [&] { EXPECT_EQ(form->ComboLD->currentText(), "0"); }},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " row " << c.row);
    if (form->cboDate->currentText() != c.kind) form->cboDate->setCurrentText(c.kind);
    Times("00:00", "00:00");
    boxes.clear();
    ClickRow(c.row);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Boxes(), "07300800");
    EXPECT_EQ(form->Text1->toPlainText(), c.text);
    c.check();
    const int kind = form->cboDate->currentIndex();
    EXPECT_EQ(form->store.CurrentKind, kind);
    EXPECT_EQ(StoredSelection(kind), std::vector<int>{c.row});
  }
}

// A message of megabytes on one line, and one with a line longer than the box holds in one piece: a
// click shows each whole without laying out more than the box shows (laid out whole, 5 MB froze
// the window for seconds), and a change keeps each to the character.
TEST_F(RecordCommands, AClickedHugeMessageShowsAtOnceAndAChangeKeepsItWhole) {
  const QString huge = hugetext::OneLine(4'999'999);
  const QString lines = "first\r\n" + hugetext::OneLine(30'001) + "\r\nlast";
  WriteFile("list1.rdf", "06:0006:30*%*shm11" + huge.toUtf8() + "*%*07:0007:15*%*shm11" + lines.toUtf8() + "*%*\r\n");
  OpenOn("Monday");
  for (const auto& [row, message, times] : {std::tuple{1, huge, "05:0005:30"}, std::tuple{2, lines, "07:3007:45"}}) {
    SCOPED_TRACE(row);
    ClickRow(row);
    form->grab();
    EXPECT_TRUE(form->Text1->toPlainText().replace("\n", "\r\n") == message);
    EXPECT_LT(hugetext::LaidOut(form->Text1->document()), hugetext::kInView);
    Times(QString(times).left(5), QString(times).mid(5));
    Click(2);
    EXPECT_TRUE(boxes.empty());
    const int changed = form->store.FindKey(1, times);
    ASSERT_GE(changed, 1);
    EXPECT_TRUE(form->store.List[1][changed - 1].field == "shm11" + message);
  }
}

TEST_F(RecordCommands, AnArrowKeyRefillsFromTheNewRowWhenReleased) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  ClickRow(3);
  form->List[12]->setFocus();
  QTest::keyClick(form->List[12], Qt::Key_Down);
  EXPECT_EQ(Boxes(), "08000830");
  EXPECT_EQ(form->Text1->toPlainText(), "Four");
  EXPECT_EQ(StoredSelection(1), std::vector<int>{4});
}

// Tab brings the focus into the list, which makes its first row current without a click: what is
// being typed stays, and the next arrow key still shows the record it reaches.
TEST_F(RecordCommands, TabIntoTheListKeepsWhatIsBeingTyped) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  Times("11:15", "11:30");
  Message("Half typed");
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTreeWidget* list = form->List[12];
  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(list->hasFocus());
  QTest::keyRelease(list, Qt::Key_Tab);  // the press went to the box the focus left
  QTest::keyRelease(list, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Boxes(), "11151130");
  EXPECT_EQ(form->Text1->toPlainText(), "Half typed");
  EXPECT_TRUE(StoredSelection(1).empty());

  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(Boxes(), "07000715");
  EXPECT_EQ(StoredSelection(1), std::vector<int>{2});
}

// Space selects the current row; its release shows the record and tells Delete which one is meant,
// as every key pressed and released in the list does. (Tab made the first row current, unselected.)
TEST_F(RecordCommands, SpaceSelectsTheCurrentRowShowsItsRecordAndDeleteTakesIt) {
  WriteFile("list1.rdf", kMonday);
  OpenOn("Monday");
  Times("11:15", "11:30");
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTreeWidget* list = form->List[12];
  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(ShownSelection().empty());
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(ShownSelection(), std::vector<int>{1});
  EXPECT_EQ(Boxes(), "06000630");
  EXPECT_EQ(form->Text1->toPlainText(), "One");
  EXPECT_EQ(StoredSelection(1), std::vector<int>{1});
  Click(1);  // "Delete Selected"
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
  EXPECT_FALSE(Keys(1).contains("06:0006:30"));
  EXPECT_EQ(form->store.KindCount(1), 4);
}

// A record whose offset the offset box cannot show (brought in from outside) stops the filling,
// yet the row the user clicked is the one that Delete removes.
TEST_F(RecordCommands, ARecordThatCannotFillTheBoxesIsStillTheOneSelected) {
  WriteFile("list11.rdf", "23073008:0007*%*shm11Seven*%*\r\n");
  OpenOn("LD of month");
  records::Row odd;
  odd.key = "19064507:0011";
  odd.field = "shm11Odd";
  form->store.List[11].prepend(odd);
  form->store.Renumber(11);
  form->ShowWeeklyList();  // shows the current kind again

  ClickRow(2);
  ASSERT_EQ(form->ComboLD->currentText(), "7");
  ClickRow(1);
  EXPECT_EQ(Boxes(), "06450700");        // filled up to the offset ...
  EXPECT_EQ(form->ComboLD->currentText(), "7");  // ... which keeps its old value
  EXPECT_EQ(StoredSelection(11), std::vector<int>{1});

  Click(1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Keys(11), QStringList{"23073008:0007"});
}

TEST_F(RecordCommands, TheAboutItemOpensTheAboutBox) {
  Open();
  form->mnuAbout->trigger();
  EXPECT_FALSE(form->mnuAbout->isEnabled());
  common::About* box = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* about = qobject_cast<common::About*>(w); about && about->isVisible()) box = about;
  ASSERT_NE(box, nullptr);
  delete box;
}

}  // namespace
