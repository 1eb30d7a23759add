// Changes of many rows in one step.
#include "common/ListRows.h"

#include <QItemSelection>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

namespace common {
namespace {

// Changes only the text each row is painted and measured with; the items keep their own.
class ShortRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = RowStart(option->text);
  }
};

// The rows, sorted, as ranges of neighbours.
QItemSelection RowRanges(const QTreeWidget* list, QList<int> rows) {
  // Once sorted, duplicates sit together and join a run, since the test uses <=: {5,3,4,4,9} makes
  // the ranges 3-5 and 9.
  std::sort(rows.begin(), rows.end());
  const QAbstractItemModel* model = list->model();
  const int last = list->topLevelItemCount() - 1;
  QItemSelection ranges;
  for (qsizetype i = 0; i < rows.size();) {
    qsizetype j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    // A run that reaches past either end is dropped whole, not clipped: with 8 rows, a run 6-9
    // selects nothing.
    if (rows[i] >= 0 && rows[j] <= last) ranges.select(model->index(rows[i], 0), model->index(rows[j], 0));
    i = j + 1;
  }
  return ranges;
}

}  // namespace

void RowList::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Remembered so that the vertical scroll the base class makes cannot also move the view
  // sideways.
  const int across = horizontalScrollBar()->value();
  QTreeWidget::scrollTo(index, hint);
  horizontalScrollBar()->setValue(across);
}

void ShowFromFirstRow(QTreeWidget* list) {
  list->scrollToTop();
  list->horizontalScrollBar()->setValue(0);
}

void SetRowsSelected(QTreeWidget* list, QList<int> rows, bool selected) {
  const QItemSelection ranges = RowRanges(list, std::move(rows));
  // With nothing in range, the selection stays as it is.
  if (ranges.isEmpty()) return;
  list->selectionModel()->select(ranges, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                             QItemSelectionModel::Rows);
}

void SelectExactly(QTreeWidget* list, const std::function<bool(int row)>& selected) {
  QList<int> rows;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    if (selected(row)) rows.append(row);
  const QItemSelection ranges = RowRanges(list, std::move(rows));
  // When no row holds, everything is simply unselected.
  if (ranges.isEmpty()) {
    list->clearSelection();
    return;
  }
  // One call replaces the whole selection with the ranges.
  list->selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FitTimeColumn(QTreeWidget* list, int column, int designPixels) {
  const QFontMetrics fm(list->font());
  // Of the two-digit numbers below count, the widest in this font; the first of equal widths is
  // kept.
  auto widest = [&fm](int count) {
    QString wide;
    for (int n = 0; n < count; ++n) {
      const QString two = QString::number(n).rightJustified(2, '0');
      if (fm.horizontalAdvance(two) > fm.horizontalAdvance(wide)) wide = two;
    }
    return wide;
  };
  // An item's text stands this far in from each side of its cell, and is cut where it reaches it.
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  // The widest hour, a colon and the widest minute, plus the margin on both sides.
  const int width = fm.horizontalAdvance(widest(24) + ":" + widest(60)) + 2 * margin;
  list->setColumnWidth(column, std::max(designPixels, width));
}

// The list owns the delegate.
void ShowShortRows(QAbstractItemView* list) { list->setItemDelegate(new ShortRows(list)); }

void ChangeRowsQuietly(QTreeWidget* list, const std::function<void()>& change) {
  {
    // With the model's signals blocked, the view does not handle each row's change; the signals
    // resume when the block ends.
    const QSignalBlocker quiet(list->model());
    change();
  }
  // One repaint shows all the changes at once.
  list->viewport()->update();
}

}  // namespace common
