// Notebook's day list and message pane: a timeline row or a picked-day row opened in the pane,
// the copy of the picked day into the day list, and " Back to TimeLine".
#include "dayview/RowPictures.h"
#include "dayview/cal.h"
#include "dayview/frmMain.h"
#include "scheduler/MessagePane.h"

namespace notebook {
namespace {
using dayview::RowIcon;

// The row the list calls selected: the current one while it is selected, else the first selected.
int SelectedRow(const QTreeWidget* list) {
  QTreeWidgetItem* current = list->currentItem();
  if (current && current->isSelected()) return list->indexOfTopLevelItem(current);
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.constFirst());
}

void MarkRow(QTreeWidgetItem* item, RowIcon icon) {
  item->setIcon(0, dayview::RowPicture(icon));
  item->setData(0, Qt::UserRole, static_cast<int>(icon));
}
}  // namespace

void frmMain::List_Click(int index) {
  QTreeWidget* list = List[index];
  if (list->topLevelItemCount() == 0) return;
  const QTreeWidgetItem* current = list->currentItem();
  const int n = current ? current->text(0).toInt() : 0;
  ShowRecordDetails(index);
  if (n == 0) return;
  for (int i = 0; i < List[2]->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = List[2]->topLevelItem(i);
    MarkRow(item, item->text(0).toInt() == n ? RowIcon::Clicked : RowIcon::Other);
  }
}

void frmMain::List_KeyUp(int index) { ShowRecordDetails(index); }

void frmMain::ShowRecordDetails(int index) {
  if ((index != 1 && index != 2) || List[index]->topLevelItemCount() == 0) return;
  if (index == 2) {
    if (PickedDayMode == -1) ShowPickedDayDetails();
    else ShowTodayDetails();
    return;
  }
  QTreeWidget* timeline = List[1];
  QTreeWidget* day = List[2];
  day->show();
  timeline->hide();
  PickedDayMode = 0;
  day->clear();
  for (int i = 0; i < timeline->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* from = timeline->topLevelItem(i);
    auto* item = new QTreeWidgetItem({QString::number(i + 1), from->text(1), from->text(2), from->text(3)});
    day->addTopLevelItem(item);
    item->setSelected(from->isSelected());
    if (from == timeline->currentItem()) day->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
  if (day->currentItem()) day->scrollToItem(day->currentItem());
  // The timeline keeps showing the due record, whatever was clicked in it.
  timeline->clearSelection();
  for (int i = 0; i < timeline->topLevelItemCount() && i < List[0]->topLevelItemCount(); ++i)
    timeline->topLevelItem(i)->setSelected(List[0]->topLevelItem(i)->isSelected());
  if (timeline->currentItem()) timeline->scrollToItem(timeline->currentItem());
  ShowTodayDetails();
}

void frmMain::ShowTodayDetails() { ShowDetailsFrom(0); }

void frmMain::ShowPickedDayDetails() { ShowDetailsFrom(3); }

void frmMain::ShowDetailsFrom(int source) {
  const QTreeWidget* from = List[source];
  QTreeWidget* day = List[2];
  for (int i = 0; i < day->topLevelItemCount(); ++i) day->topLevelItem(i)->setText(0, QString::number(i + 1));
  Frame1->show();
  // Without a selected row, or one its source lacks, the pane stays as far as it was filled.
  const int r = SelectedRow(day);
  if (r < 0 || r >= from->topLevelItemCount()) return;
  const QString time = from->topLevelItem(r)->text(1);
  Text[1]->show();
  if (source == 3) Label[7]->hide();
  Label[14]->setText(time);
  Label[14]->move(Text[1]->x(), Label[14]->y());
  Label[14]->show();
  Text[1]->setPlainText(dayview::BoxMessage(from->topLevelItem(r)->text(3)).replace("\r\n", "\n"));
  Label[6]->clear();
  int count = 0;
  for (int i = 0; i < day->topLevelItemCount(); ++i) {
    const bool same = i < from->topLevelItemCount() && from->topLevelItem(i)->text(1) == time;
    day->topLevelItem(i)->setSelected(same);
    count += same;
  }
  if (source == 0) Label[11]->hide();
  Label[12]->setText(scheduler::PaneCountLine(count));
}

void frmMain::CopyDayList() {
  QTreeWidget* day = List[2];
  day->clear();
  for (int i = 0; i < List[3]->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* from = List[3]->topLevelItem(i);
    const scheduler::DayRow row{i + 1, from->text(1), from->text(2), from->text(3)};
    auto* item = new QTreeWidgetItem({QString::number(i + 1), row.time, row.kindName, dayview::FoldedRow(row)});
    day->addTopLevelItem(item);
    if (from->isSelected()) {
      day->clearSelection();
      item->setSelected(true);
      day->scrollToItem(item);
    }
  }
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
  for (int i = 0; i < timeline->topLevelItemCount(); ++i) {
    const bool due = timeline->topLevelItem(i)->text(1) == Label[1]->text();
    timeline->topLevelItem(i)->setSelected(due);
    count += due;
  }
  Label[11]->setText(scheduler::PaneCountLine(count));
}

}  // namespace notebook
