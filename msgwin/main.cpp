// Stand-in for an outside message-window program: shows the message line of "m.rdf" and ends.
#include <QApplication>

#include "msgwin/MessageWindow.h"
#include "platform/fonts.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::UseDesignFonts();
  const auto content = msgwin::ReadMessageFile(platform::InProgramFolder("m.rdf"));
  if (!content) return 0;  // nothing to show: end quietly
#ifdef MSGWIN_SCROLLS
  msgwin::MessageWindow window(*content, msgwin::WindowKind::Scrolling);
#else
  msgwin::MessageWindow window(*content, msgwin::WindowKind::Fitted);
#endif
  // A tool window never counts as the last window, so its closing has to end the program itself.
  QObject::connect(&window, &msgwin::MessageWindow::closed, &app, &QCoreApplication::quit);
  window.show();
  window.raise();
  window.activateWindow();
  return app.exec();
}
