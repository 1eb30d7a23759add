// Notebook: the day view. Its start routine: one instance, nothing without the first-run marker,
// then the main window and the calendar window owned by it.
#include <QApplication>

#include "common/INIFunctions.h"
#include "common/MainShell.h"
#include "dayview/frmMain.h"
#include "platform/windowsystem.h"

int main(int argc, char** argv) {
  if (!platform::OnWindowSystem(argc, argv)) return platform::kNoXServerStatus;
  QApplication app(argc, argv);
  common::StartWindowProgram("Notebook", "Reminder", common::WhenNotSetUp::End);

  notebook::frmMain form;
  // Ends whatever is open: quit() would first ask every window to close, and the settings dialog
  // takes that as its Cancel, shows the windows again and so keeps the program running.
  form.OnEnded = [] { QCoreApplication::exit(0); };
  form.Form_Load();
  form.ShowBoth();
  // Asks for the keys: a window manager leaves them with a reminder in front, or with the window
  // of another program, unless the program asks.
  form.activateWindow();
  form.Form_Activate();
  // SIGTERM closes as the close box does (positions, change signal), then ends at once.
  common::EndOnTerminateRequest(&form);
  return QApplication::exec();
}
