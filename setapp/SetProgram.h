// Set's program: its dialog shown whatever the first-run marker, and the end of the program when
// the dialog closes.
#pragma once
#include <memory>

class QApplication;

namespace settings {
class Selection2;
}

namespace setapp {

// Shows Set's dialog, wired so that its closing (Save, Cancel, Esc, a close request) ends the
// event loop.
std::unique_ptr<settings::Selection2> ShowSetDialog();

// Shows the dialog and runs until it closes; a termination request closes it.
int RunSet(QApplication& app);

}  // namespace setapp
