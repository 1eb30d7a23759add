/*
 * Converts stored values to Qt types: colour numbers with red in the low byte, fonts, and the
 * primary screen's size in twips.
 */
#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QColor ColorFromNumber(qint64 number) {
  // For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

qint64 NumberFromColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (qint64(color.blue()) << 16);
}

QFont MakeFont(const QString& name, double pointSize, bool bold, bool italic) {
  QFont font(name);
  // A size of 0 or less keeps the font's default point size.
  if (pointSize > 0) font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

static QSize ScreenPixels() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 800 by 800 pixels is assumed, which is 12000 twips each way.
  return screen ? screen->size() : QSize(800, 800);
}

int ScreenWidthTwips() { return PixelsToTwips(ScreenPixels().width()); }
int ScreenHeightTwips() { return PixelsToTwips(ScreenPixels().height()); }

}  // namespace platform
