// Restoring and saving the place of a form so that its title bar stays on the screen.
#pragma once
#include <QPoint>

class QWidget;

namespace common {

// Places the form at `twips`, kept on the screen (ClampToScreen) by its outer frame, title bar
// included, as the window manager gives it (platform::DecideByFrame).
void PlaceOnScreen(QWidget* form, const QPoint& twips);

// The place a close writes: where the form's frame stands while its title bar is on the screen,
// else the place PlaceOnScreen would give it, so that no place is saved that would not show the
// title bar.
QPoint PlaceToSave(const QWidget* form);

}  // namespace common
