// Setting the selection of many rows of a list at once. Selected one by one, each row is merged into
// every selection made before it, so a long run of rows costs the square of its length; given as
// ranges of neighbouring rows, it costs one step per range.
#pragma once
#include <QList>
#include <functional>

class QTreeWidget;

namespace common {

// Selects (or unselects) the rows given by number from 0, in any order; the other rows keep theirs.
void SetRowsSelected(QTreeWidget* list, QList<int> rows, bool selected);

// Selects exactly the rows for which `selected(row)` holds; every other row is unselected.
void SelectExactly(QTreeWidget* list, const std::function<bool(int row)>& selected);

}  // namespace common
