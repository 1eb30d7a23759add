// Halvane: the first-run welcome.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/PlaceholderWindow.h"
#include "platform/process.h"
#include "platform/singleinstance.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!platform::AcquireSingleInstance("Halvane")) platform::EndAtOnce();
  common::SetSettingsFileFromProgramFolder();
  if (ReadIni("DIS") != "?") platform::EndAtOnce();
  return common::RunPlaceholderWindow("Halvane");
}
