// The mouse wheel changes a pick list or a date box only once the user has given it the focus.
#pragma once

class QWidget;

namespace common {

// Every drop-down list and date box of the form as it stands: a wheel turned over one that does not
// have the focus changes nothing and gives it no focus, so a wheel on its way over the window never
// switches what the user has chosen.
void WheelNeedsFocus(QWidget* form);

}  // namespace common
