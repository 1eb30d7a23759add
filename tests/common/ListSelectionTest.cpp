// Selections of many rows set in one step: exactly the rows asked for, in any order, and a long run
// of neighbouring rows quickly.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTreeWidget>

#include "common/ListSelection.h"

namespace {

QTreeWidget* ListOf(QTreeWidget& list, int rows) {
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < rows; ++i) items.append(new QTreeWidgetItem({QString::number(i)}));
  list.addTopLevelItems(items);
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  return &list;
}

QList<int> Selected(const QTreeWidget* list) {
  QList<int> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) rows << i;
  return rows;
}

TEST(ListSelection, SetsTheRowsGivenAndLeavesTheOthers) {
  QTreeWidget widget;
  QTreeWidget* list = ListOf(widget, 8);
  list->topLevelItem(0)->setSelected(true);
  common::SetRowsSelected(list, {5, 3, 4, 4, 7, 12, -1}, true);  // any order, repeats; outside rows ignored
  EXPECT_EQ(Selected(list), (QList<int>{0, 3, 4, 5, 7}));
  common::SetRowsSelected(list, {4, 0}, false);
  EXPECT_EQ(Selected(list), (QList<int>{3, 5, 7}));
  common::SelectExactly(list, [](int row) { return row == 1 || row == 2 || row == 6; });
  EXPECT_EQ(Selected(list), (QList<int>{1, 2, 6}));
  common::SelectExactly(list, [](int) { return false; });
  EXPECT_TRUE(Selected(list).isEmpty());
}

// Eighty thousand neighbouring rows selected one by one take minutes; as one range, a moment.
TEST(ListSelection, ALongRunOfRowsIsOneStep) {
  QTreeWidget widget;
  QTreeWidget* list = ListOf(widget, 80000);
  QElapsedTimer clock;
  clock.start();
  common::SelectExactly(list, [](int row) { return row >= 10; });
  QList<int> middle;
  for (int i = 40000; i < 60000; ++i) middle << i;
  common::SetRowsSelected(list, middle, false);
  EXPECT_LT(clock.elapsed(), 20000);
  EXPECT_FALSE(list->topLevelItem(9)->isSelected());
  EXPECT_TRUE(list->topLevelItem(10)->isSelected());
  EXPECT_FALSE(list->topLevelItem(59999)->isSelected());
  EXPECT_TRUE(list->topLevelItem(60000)->isSelected());
}

}  // namespace
