#include "common/ScreenPlace.h"

#include <QRect>
#include <QSize>

#include "common/INIFunctions.h"
#include "common/Screen.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "platform/windowsystem.h"

namespace common {
namespace {

QPoint KeptOnScreen(const QWidget* form, const QPoint& twips) {
  const QSize outer = platform::FormSize(form);
  return ClampToScreen(twips.x(), twips.y(), outer.width(), outer.height());
}

}  // namespace

void PlaceOnScreen(QWidget* form, const QPoint& twips) {
  platform::DecideByFrame(form, "place", [form, twips] { platform::PlaceForm(form, KeptOnScreen(form, twips)); });
}

QPoint PlaceToSave(const QWidget* form) {
  const QPoint at = platform::FormPlace(form);
  // A frame whose top left corner stands on the screen, with room to take the title bar there,
  // shows where the user left it; any other place goes where the next start would show it.
  constexpr int kReach = 600;
  const QRect reachable(0, 0, platform::ScreenWidthTwips() - kReach, platform::ScreenHeightTwips() - kReach);
  return reachable.contains(at) ? at : KeptOnScreen(form, at);
}

void AddPlace(SettingsChanges& changes, const QWidget* form, const QString& leftKey, const QString& topKey) {
  if (!platform::WindowPlacesKnown()) return;
  const QPoint at = PlaceToSave(form);
  changes.Set(leftKey, QString::number(at.x())).Set(topKey, QString::number(at.y()));
}

}  // namespace common
