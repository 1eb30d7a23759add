// Vistrel: the slide show. Its start-up routine: one instance, nothing without the first-run marker,
// then the window, which stands left of the screen unless the settings bring it onto it.
#include <QApplication>

#include "common/INIFunctions.h"
#include "platform/termsignal.h"
#include "platform/windowsystem.h"
#include "slideshow/frmMain.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  common::StartWindowProgram("Vistrel", "Slide Show", common::WhenNotSetUp::End);

  slideshow::frmMain form;
  form.OnEnded = [] { QCoreApplication::quit(); };
  // A window kept left of the screen is not shown at all; its load and first activation run here.
  form.Form_Load();
  form.Form_Activate();
  if (form.Show().Settings().vsshappear != "0") {
    form.show();
    // Asks for the keys: a window manager leaves them with a reminder in front, or with the window
    // of another program, unless the program asks.
    form.activateWindow();
  }

  // A close from outside (Tavrino's launcher, the end of the session) ends the program as "Okey" does.
  platform::OnTerminateRequest([&form] { form.close(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.close(); });
  return QApplication::exec();
}
