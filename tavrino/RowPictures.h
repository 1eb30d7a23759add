// The small pictures of the timeline and day-list rows and of their column headers.
#pragma once
#include <QIcon>

#include "dayview/DayListRows.h"
#include "scheduler/DueEngine.h"

namespace tavrino {

using dayview::kRowPictureSize;
using scheduler::RowIcon;

// Clicked, sent from the buffer, due now, other, as every list draws them; none for RowIcon::None.
QIcon RowPicture(RowIcon icon);

// The header pictures of the columns "N" (the picture of a row sent from the buffer), "Time" (a
// clock face) and "message" (a letter); none for "From the list".
QIcon ColumnPicture(int column);

}  // namespace tavrino
