// The small pictures of the timeline and day-list rows.
#pragma once
#include <QIcon>

#include "scheduler/DueEngine.h"

namespace scheduler {

// Clicked, sent from the buffer, due now, other; none for RowIcon::None.
QIcon RowPicture(RowIcon icon);

}  // namespace scheduler
