// Restoring and saving the place of a form so that its title bar stays on the screen.
#pragma once
#include <QPoint>
#include <QString>

class QWidget;
class SettingsChanges;

namespace common {

// Places the form at `twips`, kept on the screen (ClampToScreen) by its outer frame, title bar
// included, as the window manager gives it (platform::DecideByFrame).
void PlaceOnScreen(QWidget* form, const QPoint& twips);

// The place a close writes: where the form's frame stands while its title bar is on the screen,
// else the place PlaceOnScreen would give it, so that no place is saved that would not show the
// title bar.
QPoint PlaceToSave(const QWidget* form);

// Adds the form's place (PlaceToSave) under these two keys to what a close writes; where the window
// system tells no place, nothing, and the place saved before stays.
void AddPlace(SettingsChanges& changes, const QWidget* form, const QString& leftKey, const QString& topKey);

}  // namespace common
