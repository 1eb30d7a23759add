// Calmoro: the month view.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/MainShell.h"
#include "monthview/frmMain.h"
#include "platform/activate.h"
#include "platform/windowsystem.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  common::StartWindowProgram("Calmoro", "Calmoro", common::WhenNotSetUp::End);
  monthview::frmMain window;
  platform::OnActivate(&window, [&window] { window.Form_Activate(); });
  // SIGTERM closes as the close box does (positions, change signal), then ends at once.
  common::EndOnTerminateRequest(&window);
  window.ShowWindows();
  // Asks for the focus, so the first activation (which applies the settings) also comes where no
  // window manager hands it out.
  window.activateWindow();
  return QApplication::exec();
}
