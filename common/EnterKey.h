// Enter presses the command button that has the focus, as Space does.
#pragma once

class QWidget;

namespace common {

// Every push button of the form as it stands takes Enter (either key) as a press. Buttons of a
// plain window ignore it otherwise, and a dialog's would hand it to its default button instead.
void EnterPressesButtons(QWidget* form);

}  // namespace common
