/*
 * Keeps the autostart item's check mark in step with the startup entry: the mark is read from the
 * entry each time the menu is about to show, and a click writes the new mark to the entry.
 */
#include "common/RunMenu.h"

#include <QAction>
#include <QMenu>

#include "common/mStartUp.h"
#include "platform/paths.h"

namespace common {

int RunMenuGuard = 0;

void PrepareRunMenu(QAction* mnuActivate, const QString& name) {
  // While the guard is -1, a triggered signal only flips the mark back and writes nothing.
  RunMenuGuard = -1;
  mnuActivate->setChecked(IsRunAtStartup(name));
  RunMenuGuard = 0;
}

void BindRunMenu(QMenu* menu, QAction* mnuActivate, const QString& name) {
  mnuActivate->setCheckable(true);
  QObject::connect(menu, &QMenu::aboutToShow, mnuActivate, [mnuActivate, name] { PrepareRunMenu(mnuActivate, name); });
  // A checkable action has already flipped its mark when triggered reports the new one.
  QObject::connect(mnuActivate, &QAction::triggered, mnuActivate, [mnuActivate, name](bool newMark) {
    if (RunMenuGuard) {
      // Undoes the flip, so the mark keeps showing the entry's state.
      mnuActivate->setChecked(!newMark);
      return;
    }
    SetRunAtStartup(name, platform::ProgramFolder(), newMark);
  });
}

}  // namespace common
