// Notebook's window as it is drawn: the pane's edges, the colours of the clock and buttons, the room
// of the row numbers and the calendar's grid.
#include "tests/dayview/NotebookFixture.h"
#include "tests/support/Drawn.h"

namespace {

class NotebookLook : public NotebookFixture {};

TEST_F(NotebookLook, PaneHasItsLightRedEdges) {
  notebook::frmMain& f = Open();
  f.Frame1->show();
  drawn::ExpectPaneEdges(f.Frame1);
}

// The clock keeps its dark green and the buttons their own faces on a window of any colour: "Menu"
// light green, the pane's way back pale yellow, the others the system's face.
TEST_F(NotebookLook, ClockAndButtonsKeepTheirOwnColours) {
  notebook::frmMain& f = Open();
  f.Frame1->show();
  drawn::ExpectClockOnDarkGreen(&f, f.L0, f.Label[0]);
  drawn::ExpectSystemFace({f.btn[0], f.btn[1]});
  drawn::ExpectFace(f.btn[2], QColor(255, 255, 128));
  drawn::ExpectFace(f.bMenu, QColor(128, 255, 128));
}

TEST_F(NotebookLook, RowNumbersOfFourDigitsFitBesideTheirPicture) {
  notebook::frmMain& f = Open();
  for (int i : {1, 2}) drawn::ExpectFourDigitNumbersFit(f.List[i]);
}

// A list font chosen in the settings, as large as they allow, shows every time whole ("07:…" once).
TEST_F(NotebookLook, TheTimeColumnShowsEveryTimeWholeInTheListFont) {
  const struct {
    const char* font;
    const char* points;
    const char* bold;
  } fonts[] = {{"MS Sans Serif", "12", "False"}, {"Courier New", "14", "False"}, {"Courier New", "16", "True"},
               {"Times New Roman", "16", "True"}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.font);
    WriteSettings({{"lfont", f.font}, {"lfsize", f.points}, {"lbold", f.bold}});
    notebook::frmMain& window = Open();
    for (int i : {1, 2}) drawn::ExpectEveryTimeFits(window.List[i]);
    form.reset();
  }
}

// The calendar looks the same from the start as after " Back to TimeLine" or a new day.
TEST_F(NotebookLook, CalendarShowsItsGridFromTheStart) {
  notebook::frmMain& f = Open(false);
  EXPECT_TRUE(f.Calendar->MonthView1->isGridVisible());
}

}  // namespace
