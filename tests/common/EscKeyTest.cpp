// Esc: which presses a window sees, and so which releases act on it.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "common/EscKey.h"

namespace {

// A window holding one control of every kind the programs' windows hold, with Esc bound to a count.
struct Window {
  Window() {
    auto* layout = new QVBoxLayout(&form);
    auto add = [&](QWidget* w) {
      layout->addWidget(w);
      return w;
    };
    auto* readOnly = new QTextEdit("a message");
    readOnly->setReadOnly(true);
    auto* editable = new QComboBox;
    editable->setEditable(true);
    auto* tree = new QTreeWidget;
    tree->addTopLevelItem(new QTreeWidgetItem({"1", "08:00"}));
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* tabs = new QTabBar;
    tabs->addTab("Messages");
    auto* combo = new QComboBox;
    combo->addItems({"one", "two"});
    auto* date = new QDateEdit;
    date->setCalendarPopup(true);
    controls = {add(new QLineEdit("typed")), add(new QTextEdit("typed")), add(readOnly),
                add(new QPlainTextEdit("typed")), add(combo), add(editable), add(tree),
                add(new QPushButton("Okey")), add(new QCheckBox("Show column")), add(new QRadioButton("Each")),
                add(new QSpinBox), add(date), add(tabs), add(calendar = new QCalendarWidget), &form};
    common::BindEscClose(&form, [this] { ++acted; });
    form.show();
  }
  QWidget form;
  QCalendarWidget* calendar;
  QList<QWidget*> controls;
  int acted = 0;
};

TEST(EscKey, ActsOnTheReleaseOfAPressFromAnyControlOfTheWindowAndOnlyThen) {
  Window w;
  for (QWidget* control : w.controls) {
    SCOPED_TRACE(control->metaObject()->className());
    control->setFocus();
    QTest::keyRelease(control, Qt::Key_Escape);
    EXPECT_EQ(w.acted, 0) << "a release without its press";
    QTest::keyPress(control, Qt::Key_Escape);
    EXPECT_EQ(w.acted, 0) << "the press alone";
    for (bool press : {false, true})  // held down: the key repeats, which changes nothing
      QTest::simulateEvent(control, press, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    EXPECT_EQ(w.acted, 0);
    QTest::keyRelease(control, Qt::Key_Escape);
    EXPECT_EQ(w.acted, 1);
    QTest::keyRelease(control, Qt::Key_Escape);
    EXPECT_EQ(w.acted, 1) << "one press, one act";
    w.acted = 0;
  }
}

TEST(EscKey, APressTakenByAPopUpOrAControlsOwnEditOrAnotherWindowLeavesItsReleaseAlone) {
  Window w;
  QWidget other;
  int otherActed = 0;
  common::BindEscClose(&other, [&] { ++otherActed; });
  other.show();
  QMenu menu;
  menu.addAction("Copy All");
  menu.popup(w.form.mapToGlobal(QPoint(5, 5)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

  struct Case {
    const char* name;
    std::function<QWidget*()> press;  // presses Esc, giving where it was pressed
  } cases[] = {
      {"menu", [&] { return &menu; }},
      {"another window", [&] { return &other; }},
      {"a calendar's year box", [&]() -> QWidget* {
         QTest::mouseClick(w.calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
         QWidget* year = w.calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
         EXPECT_TRUE(year && year->isVisible());
         return year;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* at = c.press();
    QTest::keyPress(at, Qt::Key_Escape);
    for (QWidget* control : w.controls) QTest::keyRelease(control, Qt::Key_Escape);
    EXPECT_EQ(w.acted, 0);
  }
  EXPECT_FALSE(w.calendar->findChild<QSpinBox*>("qt_calendar_yearedit")->isVisible()) << "the year box took its Esc";
  EXPECT_EQ(otherActed, 0);
  QTest::keyRelease(&other, Qt::Key_Escape);
  EXPECT_EQ(otherActed, 0) << "the press was followed by releases elsewhere";
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(otherActed, 1);
  EXPECT_EQ(w.acted, 0);
}

TEST(EscKey, ClosesTheWindowWhenGivenNothingElseToDo) {
  QWidget form;
  auto* box = new QLineEdit(&form);
  common::BindEscClose(&form);
  form.show();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
