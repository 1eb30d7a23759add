// Set's program: its dialog shown whatever the first-run marker, and the end of the program when
// the dialog closes.
#pragma once

class QApplication;

namespace setapp {

// Shows the dialog and runs until Save, Cancel, Esc or a close request ends it.
int RunSet(QApplication& app);

}  // namespace setapp
