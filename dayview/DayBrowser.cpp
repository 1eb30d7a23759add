// Notebook's day list and message pane: a timeline row or a picked-day row opened in the pane,
// the copy of the picked day into the day list, and " Back to TimeLine".
#include "common/DrawnPicture.h"
#include "common/ListRows.h"
#include "dayview/DayListRows.h"
#include "dayview/cal.h"
#include "dayview/frmMain.h"
#include "scheduler/MessagePane.h"

namespace notebook {
namespace {
using dayview::RowIcon;

std::pair<int, QIcon> Mark(RowIcon icon) {
  return {static_cast<int>(icon), common::RowPicture(static_cast<int>(icon))};
}
}  // namespace

void frmMain::List_Click(int index) {
  const QTreeWidgetItem* current = List[index]->currentItem();
  ClickRow(index, current ? current->text(0).toInt() : 0, Mark(RowIcon::Clicked), Mark(RowIcon::Other));
}

void frmMain::ShowDetailsFrom(int source) {
  const QTreeWidget* from = List[source];
  QTreeWidget* day = List[2];
  // Without a selected row, or one its source lacks, the pane stays as far as it was filled.
  const int r = dayview::RenumberAndPick(day, from);
  Frame1->show();
  if (r < 0) return;
  const QString time = from->topLevelItem(r)->text(1);
  if (source == 3) Label[7]->hide();
  dayview::ShowInPane(Label[14], Text[1], time, from->topLevelItem(r)->text(3));
  Label[6]->clear();
  const int count = dayview::SelectRowsOfTime(day, from, time, 5);
  if (source == 0) Label[11]->hide();
  Label[12]->setText(scheduler::PaneCountLine(count));
}

void frmMain::CopyDayList() {
  dayview::CopyIntoDayList(List[3], List[2], [](const scheduler::DayRow& row) {
    return std::pair{row.time, dayview::FoldedRow(row)};
  });
}

void frmMain::BackToTimeLine() {
  SavePositions();
  if (!Text[0]->isHidden()) Label[13]->show();
  Label[14]->hide();
  ReopenCalendar();
  Frame1->hide();
  List[1]->show();
  List[2]->hide();
  List[2]->clear();
  Label[12]->clear();
  Label[11]->show();
  QTreeWidget* timeline = List[1];
  if (Label[4]->text() == dayview::kAllOver) {
    timeline->clearSelection();
    return;
  }
  int count = 0;
  common::SelectExactly(timeline, [&](int i) {
    const bool due = timeline->topLevelItem(i)->text(1) == Label[1]->text();
    count += due;
    return due;
  });
  Label[11]->setText(scheduler::PaneCountLine(count));
}

}  // namespace notebook
