#include "setapp/SetProgram.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/termsignal.h"
#include "settings/Selection2.h"

namespace setapp {
namespace {

// Process-level tests set SUITE_SET_PRESS ("Save", "Cancel" or "Esc") to have the shown dialog
// answered as a person would, as SUITE_MSGBOX_ANSWER answers message boxes.
void PressForTest(settings::Selection2& dialog) {
  const QString press = qEnvironmentVariable("SUITE_SET_PRESS");
  if (press.isEmpty()) return;
  QTimer::singleShot(200, &dialog, [&dialog, press] {
    if (press == "Save") dialog.btn[0]->click();
    if (press == "Cancel") dialog.btn[1]->click();
    if (press == "Esc") {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dialog.btn[0], &release);
    }
  });
}

}  // namespace

int RunSet(QApplication& app) {
  settings::Selection2 dialog;
  QObject::connect(&dialog, &settings::Selection2::Unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
  platform::OnTerminateRequest([&dialog] { dialog.close(); });
  dialog.show();
  PressForTest(dialog);
  return app.exec();
}

}  // namespace setapp
