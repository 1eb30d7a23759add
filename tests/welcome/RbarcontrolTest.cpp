// The segmented progress bar control: assignment rules, bars kept and reused, stored values.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/units.h"
#include "welcome/Rbarcontrol.h"

namespace {
using welcome::PropertyBag;
using welcome::Rbarcontrol;

// Returns the value stored under key by a linear scan of the bag's name/value pairs; an absent key
// gives an invalid QVariant, so a missing key fails the comparison instead of crashing.
QVariant Stored(const PropertyBag& bag, const QString& key) {
  for (const auto& [name, value] : bag)
    if (name == key) return value;
  return {};
}

// Barra[0] is the hidden template, so the drawn bars are Barra[1] to Barra[N].
QColor Fill(const Rbarcontrol& bar, int i) { return bar.Barra[i]->FillColor(); }

// Sizes and shows the control so that isVisible() on its bars reflects their own state; children
// of a hidden widget always report invisible.
class RbarcontrolTest : public ::testing::Test {
 protected:
  RbarcontrolTest() {
    bar.resize(400, 60);
    bar.show();
  }
  // Counts every entry, the template included; the template stays hidden, so the count equals the
  // drawn bars.
  int VisibleBars() const {
    int n = 0;
    for (auto* b : bar.Barra) n += b->isVisible();
    return n;
  }
  Rbarcontrol bar;
};

TEST_F(RbarcontrolTest, CreationValuesAndFirstLayout) {
  EXPECT_EQ(bar.AValue(), 50);
  EXPECT_EQ(bar.ANumberOfBars(), 10);
  EXPECT_EQ(bar.ABarStyle(), 4);
  EXPECT_EQ(bar.ABorderSizeInternal(), 3);
  EXPECT_FALSE(bar.A3DBorder());
  EXPECT_FALSE(bar.Barra[0]->isVisible());  // the template is never shown
  EXPECT_EQ(VisibleBars(), 10);
  EXPECT_EQ(bar.Texto->text(), "50%");
  // With 50 of 0..100 in 10 bars, five bars are reached, so bars 1 to 5 take the reached colour
  // and 6 to 10 the other.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(Fill(bar, i), platform::ColorFromNumber(i <= 5 ? 16297076 : 15790320)) << i;
  // A small text is centred on the control.
  EXPECT_NEAR(bar.Texto->geometry().center().x(), bar.width() / 2, 1);
  EXPECT_NEAR(bar.Texto->geometry().center().y(), bar.height() / 2, 1);
}

TEST_F(RbarcontrolTest, AssignmentsKeepTheBoundsInOrder) {
  struct Case {
    qint16 assigned, stored;
  };
  // The outer border is clamped to 1..49 on assignment: 0 and -5 become 1, 50 and 200 become 49,
  // and 20 is kept.
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{50, 49}, Case{200, 49}, Case{20, 20}}) {
    bar.SetABorderSizeExternal(c.assigned);
    EXPECT_EQ(bar.ABorderSizeExternal(), c.stored) << c.assigned;
  }

  bar.SetAValueMax(40);  // below the value: the value stays, the bar shows full
  EXPECT_EQ(bar.AValue(), 50);
  EXPECT_EQ(bar.Texto->text(), "100%");
  EXPECT_EQ(Fill(bar, 10), platform::ColorFromNumber(bar.AColorOfBars()));

  bar.SetAValueMin(60);  // may meet the maximum, never cross it
  EXPECT_EQ(bar.AValueMin(), 40);
  // Below the minimum of 40, so the maximum stays at 40.
  bar.SetAValueMax(10);
  EXPECT_EQ(bar.AValueMax(), 40);
  EXPECT_EQ(bar.Texto->text(), "100%");

  bar.SetAValueMax(100);
  bar.SetAValueMin(0);
  // The value is clamped to the bounds on assignment: 120 becomes 100 and -7 becomes 0.
  bar.SetAValue(120);
  EXPECT_EQ(bar.AValue(), 100);
  bar.SetAValue(-7);
  EXPECT_EQ(bar.AValue(), 0);
  EXPECT_EQ(bar.Texto->text(), "0%");
}

TEST_F(RbarcontrolTest, SurplusBarsAreHiddenAndReused) {
  // Twelve bars give 13 entries, because the template holds index 0.
  bar.SetANumberOfBars(12);
  ASSERT_EQ(bar.Barra.size(), 13);
  const auto* sixth = bar.Barra[6];
  // Shrinking hides the surplus bars but keeps their objects, which the next growth reuses (same
  // pointer at index 6); only a count past the stored entries creates new bars, and these take the
  // current style.
  bar.SetANumberOfBars(5);
  EXPECT_EQ(bar.Barra.size(), 13);
  EXPECT_EQ(VisibleBars(), 5);
  bar.SetANumberOfBars(8);
  EXPECT_EQ(bar.Barra.size(), 13);
  EXPECT_EQ(bar.Barra[6], sixth);
  EXPECT_EQ(VisibleBars(), 8);
  bar.SetANumberOfBars(14);
  EXPECT_EQ(bar.Barra.size(), 15);
  EXPECT_EQ(VisibleBars(), 14);
  EXPECT_EQ(bar.Barra[14]->Shape(), bar.ABarStyle());
  EXPECT_TRUE(bar.Texto->geometry().isValid());
}

TEST_F(RbarcontrolTest, StyleAndBorderReachEveryBar) {
  bar.SetABarStyle(3);
  bar.SetABorderSizeInternal(2);
  // 0x808080 has equal channels, so the expected colour does not depend on how the number's bytes
  // map to red and blue.
  bar.SetABorderColor(0x808080);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(bar.Barra[i]->Shape(), 3);
    EXPECT_EQ(bar.Barra[i]->BorderWidth(), 2);
    EXPECT_EQ(bar.Barra[i]->BorderColor(), QColor(128, 128, 128));
  }
  EXPECT_EQ(bar.ABorderColor(), 0x808080);
}

TEST_F(RbarcontrolTest, EveryAssignmentNotifiesExceptAnUnchangedInnerBorder) {
  QSignalSpy spy(&bar, &Rbarcontrol::PropertyChanged);
  bar.SetAValue(30);
  bar.SetATextSize(8);
  // Assigning the current inner border emits nothing, so four assignments give three signals, each
  // carrying the property's name.
  bar.SetABorderSizeInternal(bar.ABorderSizeInternal());
  bar.SetABorderSizeInternal(1);
  ASSERT_EQ(spy.size(), 3);
  EXPECT_EQ(spy[0][0].toString(), "AValue");
  EXPECT_EQ(spy[1][0].toString(), "ATextSize");
  EXPECT_EQ(spy[2][0].toString(), "ABorderSizeInternal");
}

TEST_F(RbarcontrolTest, TextPropertiesChangeTheLabelInPlace) {
  const QPoint at = bar.Texto->pos();
  const QSize small = bar.Texto->size();
  bar.SetATextSize(20);
  EXPECT_EQ(bar.ATextSize(), 20);
  EXPECT_EQ(bar.Texto->pos(), at);
  EXPECT_GT(bar.Texto->height(), small.height());
  bar.SetATextColor(0x0000FF);
  // 0x0000FF comes out red: the colour number is read with its low byte as red.
  EXPECT_EQ(bar.Texto->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  bar.SetATextVisible(false);
  EXPECT_FALSE(bar.Texto->isVisible());
  EXPECT_FALSE(bar.ATextVisible());
}

TEST_F(RbarcontrolTest, SaveWritesFifteenKeysInOrderAndRestoreReadsThemBack) {
  bar.SetA3DBorder(true);
  bar.SetAValue(70);
  bar.SetABarStyle(2);
  PropertyBag saved;
  // The order of the keys is fixed: the bounds come before AValue, and ABarStyle comes last.
  bar.WriteProperties(saved);
  QStringList keys;
  for (const auto& [name, value] : saved) keys << name;
  EXPECT_EQ(keys, (QStringList{"A3DBorder", "A3DStyle", "ABorderColor", "ABorderSizeExternal", "ABorderSizeInternal",
                               "AColorOfBars", "AColorOfBarsLeft", "ANumberOfBars", "ATextColor", "ATextSize",
                               "ATextVisible", "AValueMax", "AValueMin", "AValue", "ABarStyle"}));

  Rbarcontrol copy;
  copy.resize(400, 60);
  copy.ReadProperties(saved);
  PropertyBag again;
  copy.WriteProperties(again);
  // Restoring the saved bag and saving again reproduces it exactly.
  EXPECT_EQ(again, saved);
  EXPECT_TRUE(copy.A3DBorder());
  EXPECT_EQ(copy.Texto->text(), "70%");
}

TEST_F(RbarcontrolTest, RestoreTakesValuesWithoutTheAssignmentRules) {
  // Restore stores values without clamping: 150 stays above the maximum of 100, so the caption
  // shows 100%, and an outer border of 0 stays 0 (assignment would raise it to 1), so the bars
  // start at the top.
  bar.ReadProperties({{"AValue", 150}, {"ABorderSizeExternal", 0}});
  EXPECT_EQ(bar.AValue(), 150);
  EXPECT_EQ(bar.Texto->text(), "100%");
  EXPECT_EQ(bar.ABorderSizeExternal(), 0);
  EXPECT_EQ(bar.Barra[1]->geometry().top(), 0);  // no margin
  // Missing keys take the restore defaults, which differ from the creation values here.
  EXPECT_EQ(bar.ABorderColor(), 16777215);
  EXPECT_EQ(bar.ABarStyle(), 1);
  // A missing ATextSize restores as 8.
  EXPECT_EQ(Stored([&] { PropertyBag b; bar.WriteProperties(b); return b; }(), "ATextSize").toDouble(), 8.0);
}

}  // namespace
