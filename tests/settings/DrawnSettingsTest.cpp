// What the settings dialogs draw and where their captions stand: the speech columns, the vacation's
// arrow, and the local dialog's picture of the quick-offset buttons with a line to each list.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "settings/Selection2b.h"
#include "tests/settings/Selection2Fixture.h"
#include "tests/support/Drawn.h"

namespace {

using DrawnSettings = DialogTest;

// Each of the five captions of a speech group stands right over its own box.
TEST_F(DrawnSettings, SpeechColumnCaptionsStandOverTheirBoxes) {
  Open();
  form->TabStrip1->setCurrentIndex(5);
  const QStringList captions{"Text befor hour:", "Text after hour:", "Text before minutes:", "Text after minutes:",
                             "Text before messages:"};
  for (int group : {0, 1}) {
    const int first = group == 0 ? 0 : 7;
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(group * 10 + c);
      const QLabel* caption = form->SpeechColumns[group][c];
      const QLineEdit* box = form->TS[first + c];
      EXPECT_EQ(caption->text(), captions[c]);
      EXPECT_EQ(caption->x(), box->x());
      EXPECT_LE(caption->geometry().bottom(), box->geometry().top());
      EXPECT_LT(box->geometry().top() - caption->geometry().bottom(), box->height());
    }
  }
  EXPECT_EQ(form->Label[39], form->SpeechColumns[0][0]);
  EXPECT_EQ(form->Label[40], form->SpeechColumns[1][0]);
}

// A black arrow leads from the start's month box to the end's day box, its head at the end.
TEST_F(DrawnSettings, VacationArrowLeadsFromStartToEnd) {
  Open();
  form->TabStrip1->setCurrentIndex(6);
  const QList<QLine> arrow = form->Line1->Lines();
  ASSERT_EQ(arrow.size(), 3);
  const QLine shaft = arrow[0];
  const QRect start = form->CboM[0]->geometry(), end = form->CboD[1]->geometry();
  EXPECT_GT(shaft.x1(), start.right());
  EXPECT_LT(shaft.x2(), end.left());
  EXPECT_EQ(shaft.y1(), start.center().y());
  EXPECT_GE(shaft.dx(), 20) << "an arrow one can see";
  for (const QLine& stroke : {arrow[1], arrow[2]}) EXPECT_EQ(stroke.p1(), shaft.p2());
  EXPECT_TRUE(drawn::DrawnAround(form->FrameList1[7]->grab().toImage(), shaft.center(), Qt::black));
}

// The picture shows the Editor's four quick-offset buttons, and a line runs from each pictured button
// down to the list of its minutes.
TEST_F(DrawnSettings, LocalDialogJoinsEachPicturedButtonToItsList) {
  settings::Selection2b local(&host);
  local.show();
  EXPECT_FALSE(local.Image1->pixmap().isNull());
  const QList<QLine> lines = local.Line1->Lines();
  ASSERT_EQ(lines.size(), 4);
  const QImage image = local.grab().toImage();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const QRect button = local.PictureButton(k), list = local.cbo[k]->geometry();
    EXPECT_TRUE(local.Image1->geometry().contains(button));
    EXPECT_EQ(lines[k].p1(), QPoint(button.center().x(), button.bottom() + 1));
    EXPECT_EQ(lines[k].p2(), QPoint(list.center().x(), list.top() - 1));
    EXPECT_TRUE(drawn::DrawnAround(image, lines[k].center(), Qt::black));
  }
}

}  // namespace
