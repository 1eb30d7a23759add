// Halvane: the first-run welcome. Writes every default setting, welcomes the user, starts Tavrino.
#include <QApplication>

#include "common/INIFunctions.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/singleinstance.h"
#include "platform/termsignal.h"
#include "platform/windowsystem.h"
#include "welcome/frmRegion.h"

namespace {

int Main() {
  platform::SetProgramTitle("Halvane");
  if (!platform::AcquireSingleInstance("Halvane")) platform::EndAtOnce();
  common::SetSettingsFileFromProgramFolder();
  common::EndIfSettingsUnreadable();
  // Unlike the other programs, the first-run test lies inside the welcome window's load.
  welcome::frmRegion welcome([] { platform::EndAtOnce(); });
  if (!welcome.Form_Load()) return 0;
  welcome.show();
  platform::OnTerminateRequest([] { platform::EndAtOnce(); });
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  platform::UseDesignFonts();
  app.setQuitOnLastWindowClosed(false);  // the program ends with the hint window's fade
  return Main();
}
