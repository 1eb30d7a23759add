// The small pictures of the day view's timeline and day-list rows.
#pragma once
#include <QIcon>

#include "dayview/TodayTimeline.h"

namespace dayview {

// A light grey disc for the clicked row, a light grey arrow for the due time, an empty picture for
// the others; no picture for RowIcon::None.
QIcon RowPicture(RowIcon icon);

}  // namespace dayview
