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
    // Each control is added to the layout in turn. The list keeps them in that order so the test
    // visits them one by one.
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
                add(new QSpinBox), add(date), add(tabs), add(calendar = new QCalendarWidget)};
    // Esc acts are counted in acted instead of closing the form, so the test can see each act.
    common::BindEscClose(&form, [this] { ++acted; });
    form.show();
  }
  QWidget form;
  QCalendarWidget* calendar;
  QList<QWidget*> controls;
  int acted = 0;
};

// Keys come as the window system sends them: to the native window, which hands them to the focus
// widget or to the pop-up that is open.
void Key(QWidget* window, bool press, bool repeat = false) {
  // The key goes to the native window with its repeat flag, the way the window system delivers it.
  // It is not sent to a widget directly.
  QTest::simulateEvent(window->windowHandle(), press, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
}

TEST(EscKey, ActsOnTheReleaseOfAPressFromAnyControlOfTheWindowAndOnlyThen) {
  Window w;
  w.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  for (QWidget* control : w.controls) {
    SCOPED_TRACE(control->metaObject()->className());
    control->setFocus();
    // Focus may land on a child of the control, such as the line edit inside an editable combo
    // box, so either one is accepted.
    ASSERT_TRUE(w.form.focusWidget() == control || control->isAncestorOf(w.form.focusWidget()));
    Key(&w.form, false);
    EXPECT_EQ(w.acted, 0) << "a release without its press";
    Key(&w.form, true);
    EXPECT_EQ(w.acted, 0) << "the press alone";
    // A held key sends auto-repeated release and press pairs, and none of them may act.
    for (bool press : {false, true}) Key(&w.form, press, true);  // held down: the key repeats
    EXPECT_EQ(w.acted, 0);
    Key(&w.form, false);
    EXPECT_EQ(w.acted, 1);
    Key(&w.form, false);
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
  w.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  QMenu menu;
  menu.addAction("Copy All");
  // The calendar's year box is found by the object name Qt gives it inside QCalendarWidget.
  QSpinBox* year = w.calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
  ASSERT_TRUE(year);

  struct Case {
    const char* name;
    std::function<QWidget*()> open;  // gives the window the press goes to
  } cases[] = {
      {"a menu", [&] {
         menu.popup(w.form.mapToGlobal(QPoint(5, 5)));
         EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
         return &w.form;
       }},
      {"a calendar's year box", [&] {
         QTest::mouseClick(w.calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
         EXPECT_TRUE(year->isVisible() && year->hasFocus());
         return &w.form;
       }},
      {"another window", [&] { return &other; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The press goes to the window that case returns, and the release always goes to the form. The
    // form must not act on a release whose press it never saw.
    Key(c.open(), true);
    Key(&w.form, false);
    EXPECT_EQ(w.acted, 0);
  }
  EXPECT_FALSE(menu.isVisible()) << "the menu took its Esc";
  EXPECT_FALSE(year->isVisible()) << "the year box took its Esc";
  EXPECT_EQ(otherActed, 0);
  // The release that reaches the other window now belongs to a press the form saw earlier. Only a
  // fresh press and release pair makes it act.
  Key(&other, false);
  EXPECT_EQ(otherActed, 0) << "its release fell elsewhere";
  Key(&other, true);
  Key(&other, false);
  EXPECT_EQ(otherActed, 1);
  EXPECT_EQ(w.acted, 0);
}

TEST(EscKey, ClosesTheWindowWhenGivenNothingElseToDo) {
  QWidget form;
  auto* box = new QLineEdit(&form);
  // Bound without a callback, Esc hides the window.
  common::BindEscClose(&form);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  Key(&form, true);
  Key(&form, false);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
