// Changing many rows of a list at once. Row by row, a list spends on each change a search through
// its rows (each selection is merged into all the ones before, each changed picture or text is
// looked up among the rows), so a long run of rows costs the square of its length.
#pragma once
#include <QList>
#include <QTreeWidget>
#include <functional>

#include "common/RowText.h"

class QAbstractItemView;

namespace common {

// A list of rows that goes sideways only when the user moves its scroll bar: a click or a key that
// makes a row current brings the row into view from above or below, never by sliding the long
// message column in and the row numbers and pictures out.
class RowList : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

// A list that now shows other rows: its top row at the top, at the far left.
void ShowFromFirstRow(QTreeWidget* list);

// Selects (or unselects) the rows given by number from 0, in any order; the other rows keep theirs.
void SetRowsSelected(QTreeWidget* list, QList<int> rows, bool selected);

// Selects exactly the rows for which `selected(row)` holds; every other row is unselected.
void SelectExactly(QTreeWidget* list, const std::function<bool(int row)>& selected);

// Runs `change`, which sets pictures or texts of rows, without the list hearing of each row, then
// repaints the list once. For changes of what rows show, never of which rows there are.
void ChangeRowsQuietly(QTreeWidget* list, const std::function<void()>& change);

// Sets the list's column of times "hh:mm" to the width that shows the widest of them whole in the
// list's font, or to `designPixels` where that is wider. A font chosen in the settings can be
// larger than the design's: call it again after each.
void FitTimeColumn(QTreeWidget* list, int column, int designPixels);

// Rows of the list show and measure each text cut as RowStart cuts it; the items keep their whole
// texts for the message pane and for firing.
void ShowShortRows(QAbstractItemView* list);

}  // namespace common
