// Editor: entering, importing and exporting the records.
#include <QApplication>
#include <QThreadPool>

#include "common/INIFunctions.h"
#include "common/MainShell.h"
#include "editor/Exchange.h"
#include "editor/frmMain.h"
#include "platform/activate.h"
#include "platform/paths.h"
#include "platform/windowsystem.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  common::StartWindowProgram("Editor", "Editor", common::WhenNotSetUp::End);
  // What an export stopped by a kill or a crash left goes now, away from the window's thread.
  QThreadPool::globalInstance()->start([folder = platform::ProgramFolder()] { editor::RemoveKilledExports(folder); });
  editor::frmMain window;
  platform::OnActivate(&window, [&window] {
    if (!window.FirstActivation) return;
    window.pActiv();
    window.FirstActivation = false;
  });
  // SIGTERM closes as the close box does (positions, change signal), then ends at once.
  common::EndOnTerminateRequest(&window);
  window.show();
  // Asks for the focus, so the first activation (which applies the settings) also comes where no
  // window manager hands it out.
  window.activateWindow();
  return QApplication::exec();
}
