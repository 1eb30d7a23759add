// Set: the settings dialog as a program of its own; it ends when the dialog closes.
#include <QApplication>

#include "common/INIFunctions.h"
#include "platform/fonts.h"
#include "platform/windowsystem.h"
#include "setapp/SetProgram.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  platform::UseDesignFonts();
  common::StartRoutine("Set", "Actions", common::WhenNotSetUp::ShowAnyway);
  return setapp::RunSet(app);
}
