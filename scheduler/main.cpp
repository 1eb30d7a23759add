// Tavrino: the resident scheduler.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

// The shared start-up runs before any window. The placeholder window then runs the event loop, and
// its result becomes the exit status.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Tavrino", "Actions", common::WhenNotSetUp::StartHalvane);
  return common::RunPlaceholderWindow("   ACTIONS");
}
