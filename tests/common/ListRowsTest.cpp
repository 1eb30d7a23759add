// Changes of many rows in one step: exactly the rows asked for, in any order, and a long run of
// neighbouring rows quickly.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPixmap>
#include <QTreeWidget>

#include "common/ListRows.h"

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

TEST(ListRows, SelectionSetsTheRowsGivenAndLeavesTheOthers) {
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
TEST(ListRows, ALongRunOfRowsIsSelectedInOneStep) {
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

// A hundred and sixty thousand pictures set row by row in a shown list take seconds; quietly, a moment.
TEST(ListRows, ALongRunOfPicturesChangesInOneStep) {
  QTreeWidget widget;
  QTreeWidget* list = ListOf(widget, 160000);
  widget.show();
  QPixmap picture(12, 12);
  picture.fill(Qt::red);
  const QIcon icon(picture);
  QElapsedTimer clock;
  clock.start();
  common::ChangeRowsQuietly(list, [&] {
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setIcon(0, icon);
  });
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(list->topLevelItem(159999)->icon(0).cacheKey(), icon.cacheKey());
  EXPECT_EQ(list->model()->index(40000, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), icon.cacheKey());
}

// A row of a message of five million characters is measured and drawn from its first few; the item
// keeps the whole message. Laid out whole, drawing the row took seconds and hundreds of megabytes.
TEST(ListRows, AHugeMessageRowIsShownFromItsStart) {
  QTreeWidget list;
  common::ShowShortRows(&list);
  list.setHeaderLabels({"Time", "message"});
  list.resize(600, 200);
  const QString huge = QString("word ").repeated(1000000);
  const QString face = QString::fromUtf8("😀");
  const QString letters(common::kRowCharacters - 1, 'a');
  list.addTopLevelItems({new QTreeWidgetItem({"10:15", huge}), new QTreeWidgetItem({"10:16", huge.left(common::kRowCharacters)}),
                         new QTreeWidgetItem({"10:17", letters + face + "tail"}), new QTreeWidgetItem({"10:18", letters})});
  list.show();
  QElapsedTimer clock;
  clock.start();
  QStyleOptionViewItem option;
  option.initFrom(&list);
  const auto hint = [&](int row) { return list.itemDelegate()->sizeHint(option, list.model()->index(row, 1)); };
  EXPECT_EQ(hint(0), hint(1));
  EXPECT_EQ(hint(2), hint(3)) << "a character beyond the basic plane is never split";
  list.grab();
  EXPECT_LT(clock.elapsed(), 8000);
  EXPECT_EQ(list.topLevelItem(0)->text(1).size(), huge.size());
}

}  // namespace
