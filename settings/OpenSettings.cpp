/*
 * Helpers for a viewer's main window: a settings dialog that goes with the form, and a hidden
 * progress bar that a timer fills by one per tick.
 */
#include "settings/OpenSettings.h"

#include <QProgressBar>
#include <QTimer>

#include "platform/twipsplace.h"
#include "settings/Selection2.h"

namespace settings {

void DeleteWith(QWidget* dialog, QWidget* form) {
  // The dialog is the connection's context object, so if it is deleted first the connection goes
  // with it and it is never deleted twice.
  QObject::connect(form, &QObject::destroyed, dialog, [dialog] { delete dialog; });
}

void OpenSettings(Selection2*& dialog, QWidget* form, SettingsHost* host) { OpenHosted(dialog, form, host); }

QProgressBar* MakeSweepBar(QWidget* form, int left, int width) {
  auto* bar = new QProgressBar(form);
  bar->setRange(0, 100);
  bar->setTextVisible(false);
  bar->setValue(0);
  platform::Place(bar, left, 2520, width, 240);
  bar->hide();
  return bar;
}

void SweepProgress(QWidget* form, QProgressBar* prog1, QTimer* Tp) {
  prog1->setValue(prog1->value() + 1);
  // Starting from 0, the hundredth tick reaches 100 and ends the sweep; every earlier tick returns
  // here.
  if (prog1->value() < 100) return;
  prog1->setValue(0);
  Tp->stop();
  form->setEnabled(true);
  prog1->hide();
}

}  // namespace settings
