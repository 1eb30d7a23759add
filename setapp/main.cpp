// Set: the settings dialog as a program of its own.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::StartRoutine("Set", "Actions", common::WhenNotSetUp::ShowAnyway);
  return common::RunPlaceholderWindow("Settings");
}
