// The Actions window's day browser: the day list behind the timeline, the message pane of the chosen
// record, " Back to TimeLine" and the typing of the calendar caption.
#include <QApplication>
#include <QTreeWidget>

#include "dayview/DayListRows.h"
#include "dayview/cal.h"
#include "scheduler/MessagePane.h"
#include "tavrino/RowPictures.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/frmMain.h"

namespace {
using scheduler::RowIcon;

using dayview::SelectedRow;

std::pair<int, QIcon> Mark(RowIcon icon) { return {static_cast<int>(icon), tavrino::RowPicture(icon)}; }

}  // namespace

namespace tavrino {

void frmMain::List_Click(int index) {
  QTreeWidget* list = List[index];
  const int row = SelectedRow(list);
  const int n = row < 0 ? 0 : list->topLevelItem(row)->text(0).toInt();
  ClickRow(index, n, Mark(RowIcon::Clicked), Mark(RowIcon::Other));
}

void frmMain::ShowDetailsFrom(int source) {
  const QTreeWidget* from = HostList(source);
  QTreeWidget* day = List[2];
  // Without a selected row, or one its source lacks, the pane stays as far as it was filled.
  const int r = dayview::RenumberAndPick(day, from);
  Frame1->show();
  setWindowTitle("   ACTIONS");
  if (r < 0) return;
  const QString time = from->topLevelItem(r)->text(1);
  // The hidden lists hold the action field: "shm" before the message field.
  dayview::ShowInPane(Label[14], Text[1], time.mid(5, 5), from->topLevelItem(r)->text(3), 3);
  Label[6]->setText(scheduler::PaneSentence(time.left(5)));
  const int j = dayview::SelectRowsOfTime(day, from, time.left(5), 5);
  if (source == 0) Label[11]->hide();
  if (j >= 2) Label[12]->setText(scheduler::PaneCountLine(j));
  Label[12]->setVisible(j >= 2);
}

void frmMain::CopyDayList() {
  dayview::CopyIntoDayList(List[3], List[2], [](const scheduler::DayRow& row) {
    return std::pair{row.time.left(5), scheduler::TimelineMessage(row)};
  });
}

void frmMain::BackToTimeLine() {
  SavePositions();
  setWindowTitle("   ACTIONS");
  // The calendar comes back as if loaded anew: on today, in its place, out of the picked-day look.
  Calendar->hide();
  Calendar->Load();
  pPosition2();
  Calendar->show();
  Calendar->SetPickedDayLook(true);
  Calendar->setWindowTitle("Calendar");
  Frame1->hide();
  List[1]->show();
  List[2]->hide();
  List[2]->clear();
  if (!Timer5.isActive()) Label[11]->show();
  Label[12]->hide();
  Label[14]->hide();
  if (!Text[0]->isHidden()) Label[13]->show();
}

void frmMain::Timer3_Tick() {
  QApplication::processEvents();
  if (Calendar->TypeCaption(marquee_, marqueePosition_)) Timer3.stop();
}

}  // namespace tavrino
