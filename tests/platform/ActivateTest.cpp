// A form whose activation a press on it does not count: the press that brings the focus decides,
// whether it comes before the focus (no window manager) or right after it (a window manager that
// focuses on a press); the focus that comes alone is an activation.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/activate.h"

namespace {

class ActivationByPress : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::OnActivate(&form, [this] { ++activations; }, platform::ActivationByPress::Ignored);
    other.setGeometry(0, 0, 100, 100);
    form.setGeometry(200, 0, 100, 100);
    form.show();
    other.show();
    FocusOther();
    QTest::qWait(kLongerThanTheWaitForAPress);
    activations = 0;
  }
  void FocusOther() {
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  void FocusForm() {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void Click() { QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(50, 50)); }
  // Whether an activation is counted once the press had its time to come.
  bool Activated() {
    QTest::qWait(kLongerThanTheWaitForAPress);
    return activations > 0;
  }

  static constexpr int kLongerThanTheWaitForAPress = 1000;
  QWidget other, form;
  int activations = 0;
};

TEST_F(ActivationByPress, FocusAloneActivates) {
  FocusForm();
  EXPECT_TRUE(Activated());
  EXPECT_EQ(activations, 1);
}

TEST_F(ActivationByPress, APressJustAfterTheFocusLeavesItToThePress) {
  FocusForm();
  Click();
  EXPECT_FALSE(Activated());
}

TEST_F(ActivationByPress, APressBeforeTheFocusLeavesItToThePress) {
  Click();
  FocusForm();
  EXPECT_FALSE(Activated());
  // The next coming from another window without a press counts again.
  FocusOther();
  FocusForm();
  EXPECT_TRUE(Activated());
}

// A window of the program hides and the window manager hands its focus on to the form: the user
// did not come to the form.
TEST_F(ActivationByPress, TheFocusHandedOnByAWindowThatHidIsNoActivation) {
  other.hide();
  FocusForm();
  EXPECT_FALSE(Activated());
}

}  // namespace
