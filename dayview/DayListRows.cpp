// The day list's shared handling.
#include "dayview/DayListRows.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "common/MessageText.h"
#include "common/ListRows.h"

#include "platform/units.h"
#include "scheduler/MessagePane.h"

namespace dayview {

// Column 0 holds the row numbers and row pictures; its width is given in twips.
void SizeNumberColumn(QTreeWidget* list) {
  list->setColumnWidth(0, platform::TwipsToPixels(kNumberColumnTwips));
  list->setIconSize(QSize(kRowPictureSize, kRowPictureSize));
}

// The current item counts only while it is selected. Otherwise the first of selectedItems is used,
// or -1 where nothing is selected.
int SelectedRow(const QTreeWidget* list) {
  QTreeWidgetItem* current = list->currentItem();
  if (current && current->isSelected()) return list->indexOfTopLevelItem(current);
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.constFirst());
}

void MarkRow(QTreeWidgetItem* item, int icon, const QIcon& picture) {
  item->setIcon(0, picture);
  // The icon number is kept in UserRole beside its picture, so a row's mark can be read back as a
  // number.
  item->setData(0, Qt::UserRole, icon);
}

void MarkClicked(QTreeWidget* day, int n, std::pair<int, QIcon> clicked, std::pair<int, QIcon> other) {
  common::ChangeRowsQuietly(day, [&] {
    for (int i = 0; i < day->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = day->topLevelItem(i);
      // Rows match by the number in column 0, not by position. Numbering here starts at 1, so n of
      // 0 gives every row `other`.
      const auto& mark = item->text(0).toInt() == n ? clicked : other;
      MarkRow(item, mark.first, mark.second);
    }
  });
}

// Rebuilds the day list as a copy of the timeline's columns 1 to 3, numbered from 1, with the same
// selection and current row. Then the timeline's selection is set from today's list, row by row.
void OpenTimelineInDayList(QTreeWidget* timeline, QTreeWidget* day, const QTreeWidget* today) {
  day->show();
  timeline->hide();
  day->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(timeline->topLevelItemCount());
  for (int i = 0; i < timeline->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* from = timeline->topLevelItem(i);
    items.append(new QTreeWidgetItem({QString::number(i + 1), from->text(1), from->text(2), from->text(3)}));
  }
  day->addTopLevelItems(items);
  common::ShowFromFirstRow(day);
  common::SelectExactly(day, [timeline](int i) { return timeline->topLevelItem(i)->isSelected(); });
  if (QTreeWidgetItem* current = timeline->currentItem()) {
    // NoUpdate moves the current row without disturbing the selection just copied.
    day->setCurrentItem(day->topLevelItem(timeline->indexOfTopLevelItem(current)), 0, QItemSelectionModel::NoUpdate);
    day->scrollToItem(day->currentItem());
  }
  // The timeline keeps showing the due record, whatever was clicked in it.
  common::SelectExactly(timeline, [today](int i) {
    // Rows past the end of today's list are left unselected.
    return i < today->topLevelItemCount() && today->topLevelItem(i)->isSelected();
  });
  if (timeline->currentItem()) timeline->scrollToItem(timeline->currentItem());
}

// `columns` gets each picked row as a DayRow numbered from 1 and returns the time and message to
// show; column 2 is copied as it stands.
void CopyIntoDayList(const QTreeWidget* picked, QTreeWidget* day,
                     const std::function<std::pair<QString, QString>(const scheduler::DayRow&)>& columns) {
  day->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(picked->topLevelItemCount());
  int selected = -1;  // the last selected row of the picked day's list wins, as row by row it would
  for (int i = 0; i < picked->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* from = picked->topLevelItem(i);
    const auto [time, message] = columns({i + 1, from->text(1), from->text(2), from->text(3)});
    items.append(new QTreeWidgetItem({QString::number(i + 1), time, from->text(2), message}));
    if (from->isSelected()) selected = i;
  }
  day->addTopLevelItems(items);
  common::ShowFromFirstRow(day);
  // Only one row ends up selected, even where the picked day's list had several.
  if (selected >= 0) {
    day->clearSelection();
    items[selected]->setSelected(true);
    day->scrollToItem(items[selected]);
  }
}

// Renumbers the rows 1..n, then returns the selected row, or -1 where `source` has no row at that
// index: row 5 selected with a 4-row source gives -1.
int RenumberAndPick(QTreeWidget* day, const QTreeWidget* source) {
  common::ChangeRowsQuietly(day, [day] {
    for (int i = 0; i < day->topLevelItemCount(); ++i) day->topLevelItem(i)->setText(0, QString::number(i + 1));
  });
  const int r = SelectedRow(day);
  return r >= source->topLevelItemCount() ? -1 : r;
}

// Selects exactly the rows whose source row at the same index has a time starting with `time`. For
// example, with length 5, "09:30:15" is selected for "09:30". Returns how many rows were selected.
int SelectRowsOfTime(QTreeWidget* day, const QTreeWidget* source, const QString& time, int length) {
  int count = 0;
  common::SelectExactly(day, [&](int i) {
    const bool same = i < source->topLevelItemCount() && source->topLevelItem(i)->text(1).left(length) == time;
    count += same;
    return same;
  });
  return count;
}

void ForwardListKeysAndCheck(QObject* watched, QEvent* event, const QTreeWidget* timeline, const QTreeWidget* day,
                             QCheckBox* check, const std::function<void(int)>& listKeyUp,
                             const std::function<void()>& checkMouseUp) {
  if (event->type() == QEvent::KeyRelease) {
    // Key releases drive the pane, so the list has already handled the press and moved its current
    // row.
    if (watched == timeline) listKeyUp(1);
    else if (watched == day) listKeyUp(2);
  } else if (event->type() == QEvent::MouseButtonRelease && watched == check) {
    // Deferred to the next turn of the event loop, after the check box has handled the release and
    // changed its state.
    QTimer::singleShot(0, check, checkMouseUp);
  }
}

void ShowInPane(QLabel* timeLabel, common::MessageText* box, const QString& time, const QString& field,
                qsizetype fieldAt) {
  box->show();
  timeLabel->setText(time);
  // The time label moves to the box's left edge and keeps its own height.
  timeLabel->move(box->x(), timeLabel->y());
  timeLabel->show();
  // The box gets the whole field together with what BoxMessageIn makes of the part from fieldAt
  // on.
  box->setPlainText(field, scheduler::BoxMessageIn(QStringView(field).mid(fieldAt)));
}

}  // namespace dayview
