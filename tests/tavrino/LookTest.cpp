// The Actions window as it is drawn: the run-state banner, the pane's edges, the column pictures,
// the colours of the clock and buttons, and the room of the row numbers.
#include <QHeaderView>
#include <QTest>

#include "dayview/cal.h"
#include "tavrino/RowPictures.h"
#include "tavrino/TrayI.h"
#include "tests/support/Drawn.h"
#include "tests/tavrino/TavrinoFixture.h"

namespace {

class ActionsLook : public TavrinoFixture {};

// The banner is the one place the run state shows in the window: whatever it says, it is read
// whole, inside the window, beside the clock and clear of the frame of the run buttons.
TEST_F(ActionsLook, RunStateBannerReadsWholeBetweenTheClockAndTheRunFrame) {
  frmMain& f = Open();
  std::vector<std::function<void()>> states{[&] { f.pStopActB(); }};
  for (QAction* length : f.Tray->mnuPauseItems) states.push_back([length] { length->trigger(); });
  for (const auto& enter : states) {
    enter();
    const QLabel* banner = f.Label[15];
    SCOPED_TRACE(banner->text().toStdString());
    ASSERT_FALSE(banner->isHidden());
    const QRect r = banner->geometry();
    EXPECT_TRUE(f.rect().contains(r));
    EXPECT_FALSE(r.intersects(f.Shape2->geometry()));
    EXPECT_FALSE(r.intersects(f.L0->geometry()));
    EXPECT_GE(r.width(), banner->fontMetrics().horizontalAdvance(banner->text()));
  }
}

TEST_F(ActionsLook, PaneHasItsLightRedEdges) {
  frmMain& f = Open();
  f.ShowBoth();
  f.Frame1->show();
  drawn::ExpectPaneEdges(f.Frame1);
}

// "N" shows the picture of a row sent from the buffer, "Time" and "message" their own, "From the
// list" none; the timeline and the day list alike.
TEST_F(ActionsLook, ColumnHeadersCarryTheirPictures) {
  frmMain& f = Open();
  for (int i : {1, 2}) {
    const QTreeWidgetItem* header = f.List[i]->headerItem();
    EXPECT_EQ(header->icon(0).cacheKey(), tavrino::RowPicture(scheduler::RowIcon::Sent).cacheKey());
    EXPECT_FALSE(header->icon(1).isNull());
    EXPECT_TRUE(header->icon(2).isNull());
    EXPECT_FALSE(header->icon(3).isNull());
    EXPECT_NE(header->icon(1).cacheKey(), header->icon(3).cacheKey());
  }
}

// The clock keeps its dark green and the buttons their own faces on a window of any colour; the
// pane's way back is pale yellow and "Okey" light green.
TEST_F(ActionsLook, ClockAndButtonsKeepTheirOwnColours) {
  frmMain& f = Open();
  f.ShowBoth();
  f.Frame1->show();
  drawn::ExpectClockOnDarkGreen(&f, f.L0, f.Label[0]);
  drawn::ExpectSystemFace({f.bMenu, f.btn[0], f.btn[3], f.btn[4]});
  drawn::ExpectFace(f.btn[2], QColor(255, 255, 128));
  drawn::ExpectFace(f.btn[1], QColor(128, 255, 128));
}

TEST_F(ActionsLook, RowNumbersOfFourDigitsFitBesideTheirPicture) {
  frmMain& f = Open();
  for (int i : {1, 2}) drawn::ExpectFourDigitNumbersFit(f.List[i]);
}

}  // namespace
