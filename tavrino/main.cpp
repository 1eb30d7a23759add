// Tavrino: the resident scheduler. Its start-up routine: one instance, the first-run hand-over to
// Halvane, then the Actions window, the calendar window and the menu form.
#include <QApplication>

#include "common/INIFunctions.h"
#include "platform/termsignal.h"
#include "platform/windowsystem.h"
#include "tavrino/frmMain.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  common::StartWindowProgram("Tavrino", "Tavrino", common::WhenNotSetUp::StartHalvane);

  tavrino::frmMain form;
  form.OnEnded = [] { QCoreApplication::quit(); };
  // The Actions and calendar windows stand outside the screen until the start-up timer hides them:
  // they are not shown at all, and their load and first activation run here instead.
  form.Form_Load();
  form.Form_Activate();

  // The end of the desktop session and SIGTERM take the normal way out, even while closing only hides.
  platform::OnTerminateRequest([&form] { form.QuitTavrino(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.QuitTavrino(); });
  return QApplication::exec();
}
