// The check mark of "Activate when Windows start" in every host menu.
#pragma once
#include <QString>

class QAction;
class QMenu;

namespace common {

// -1 while the menu code puts the check mark, else 0; a click of the item meanwhile does nothing.
extern int RunMenuGuard;

// Before the menu pops up: the mark shows whether the autostart entry of name exists.
void PrepareRunMenu(QAction* mnuActivate, const QString& name);

// Makes mnuActivate a checkable item of menu: its mark is put each time the menu is about to show,
// and a click flips it and switches the entry of name (program folder + "/" + name) to match.
void BindRunMenu(QMenu* menu, QAction* mnuActivate, const QString& name);

}  // namespace common
