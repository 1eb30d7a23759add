// The rows of a sorted timeline that carry the mark of the due (or current) time. The rows of one
// time stand together, so a move of that time touches only the rows it leaves and the rows it
// reaches, not the whole list.
#pragma once
#include <QStringView>
#include <algorithm>
#include <utility>

namespace scheduler {

// Rows 1..n as [first, last).
using RowRange = std::pair<int, int>;

// The rows among the first `count` of `rows`, sorted by `timeOf`, whose time lies from `from` to `to`.
template <typename Rows, typename TimeOf>
RowRange RowsOfTimes(const Rows& rows, qsizetype count, QStringView from, QStringView to, TimeOf timeOf) {
  const auto begin = rows.begin();
  const auto first = std::lower_bound(begin, begin + count, from,
                                      [&](const auto& row, QStringView t) { return timeOf(row) < t; });
  const auto last = std::upper_bound(first, begin + count, to,
                                     [&](QStringView t, const auto& row) { return t < timeOf(row); });
  return {static_cast<int>(first - begin) + 1, static_cast<int>(last - begin) + 1};
}

// The rows among the first `count` of `rows`, sorted by `timeOf`, whose time is `time`.
template <typename Rows, typename TimeOf>
RowRange RowsOfTime(const Rows& rows, qsizetype count, QStringView time, TimeOf timeOf) {
  return RowsOfTimes(rows, count, time, time, timeOf);
}

class DueRows {
 public:
  // A rebuilt timeline: `due` carries the mark, the other rows no picture yet, so the next move
  // gives every row its picture once.
  void Rebuilt(RowRange due) {
    rows_ = due;
    everyRow_ = true;
  }
  // The timeline was emptied.
  void Cleared() { Rebuilt({1, 1}); }
  // Other hands marked the rows (a click that marks every row, say): the next move touches every row.
  void Disturbed() { everyRow_ = true; }

  // The mark moves to `due`: `mark(row)` for every row 1..count whose mark may change.
  template <typename Mark>
  void MoveTo(RowRange due, int count, Mark mark) {
    if (everyRow_) {
      for (int row = 1; row <= count; ++row) mark(row);
    } else {
      for (int row = rows_.first; row < rows_.second && row <= count; ++row) mark(row);
      for (int row = due.first; row < due.second && row <= count; ++row) mark(row);
    }
    rows_ = due;
    everyRow_ = false;
  }

  RowRange Rows() const { return rows_; }
  int Count() const { return rows_.second - rows_.first; }

 private:
  RowRange rows_{1, 1};
  bool everyRow_ = false;
};

}  // namespace scheduler
