/*
 * Moves and sizes widgets by twip values, each turned into pixels by TwipsToPixels; SetTop and
 * SetHeight keep the widget's current x or width.
 */
#include "platform/twipsplace.h"

#include <QWidget>

#include "platform/units.h"

namespace platform {

void Place(QWidget* w, int left, int top, int width, int height) {
  w->move(TwipsToPixels(left), TwipsToPixels(top));
  if (width >= 0) w->resize(TwipsToPixels(width), TwipsToPixels(height));
}

void SetTop(QWidget* w, int top) { w->move(w->x(), TwipsToPixels(top)); }

void SetHeight(QWidget* w, int height) { w->resize(w->width(), TwipsToPixels(height)); }

}  // namespace platform
