// Tavrino's program-wide values.
#include "tavrino/TavrinoState.h"

#include <QCoreApplication>
#include <QFileInfo>

int HideOnClose = 0;
QString ActState;
int PauseMinutes = 0;
int PauseCount = 0;
int PickedDayMode = 0;

// Each value goes back to its initializer above, so a value added to the header needs its line
// here too.
void ResetTavrinoState() {
  HideOnClose = 0;
  ActState.clear();
  PauseMinutes = 0;
  PauseCount = 0;
  PickedDayMode = 0;
}

QString TavrinoFileName() {
  QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // Case-insensitive, so "TAVRINO.EXE" gives "TAVRINO"; chop(4) removes exactly the suffix's
  // length.
  if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
  return name;
}
