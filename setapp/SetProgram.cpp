/*
 * Builds Set's settings dialog, ties the dialog's unloading to the end of the event loop, and runs
 * that loop until then.
 */
#include "setapp/SetProgram.h"

#include <QApplication>

#include "platform/termsignal.h"
#include "settings/Selection2.h"

namespace setapp {

std::unique_ptr<settings::Selection2> ShowSetDialog() {
  auto dialog = std::make_unique<settings::Selection2>();
  // Queued, so the loop quits after Unloaded's handlers have returned rather than inside the emit.
  QObject::connect(dialog.get(), &settings::Selection2::Unloaded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  dialog->show();
  return dialog;
}

int RunSet(QApplication& app) {
  const std::unique_ptr<settings::Selection2> dialog = ShowSetDialog();
  platform::OnTerminateRequest([form = dialog.get()] { form->close(); });
  return app.exec();
}

}  // namespace setapp
