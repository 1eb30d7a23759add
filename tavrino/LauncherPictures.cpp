/*
 * Draws the launcher bar's pictures in code rather than loading them. BarPicture fills an RGB32
 * image with kCutAway and paints two rounded gradient shapes on it: the icon tile at the left,
 * kTileWidth twips wide, and the body to its right. IconPicture paints an alarm clock on a
 * transparent pixmap. Every size starts in twips and goes through TwipsToPixels, so both pictures
 * scale with that conversion.
 */
#include "tavrino/LauncherPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/units.h"

namespace launcher {
namespace {
using platform::TwipsToPixels;

constexpr int kBarWidth = 4710;
constexpr int kBarHeight = 645;
constexpr int kTileWidth = 585;
constexpr int kIconSize = 300;

// The gradient runs from top at the rectangle's top edge to bottom at its bottom edge; the rounded
// path is filled first and then outlined with a 1-pixel rim, and radius is in pixels.
void FillRounded(QPainter& p, const QRect& r, int radius, const QColor& top, const QColor& bottom, const QColor& rim) {
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, fill);
  p.setPen(QPen(rim, 1));
  p.drawPath(path);
}
}  // namespace

QImage BarPicture() {
  // RGB32 has no alpha, so the kCutAway fill, not transparency, marks everything outside the two
  // shapes.
  QImage image(TwipsToPixels(kBarWidth), TwipsToPixels(kBarHeight), QImage::Format_RGB32);
  image.fill(kCutAway);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int h = image.height(), tile = TwipsToPixels(kTileWidth);
  // The tile ends two pixels short of the collapsed width, so a collapsed bar is the tile alone.
  FillRounded(p, QRect(1, 1, tile - 3, h - 3), 7, QColor(40, 140, 60), QColor(0, 64, 0), QColor(190, 255, 190));
  // The body starts one pixel right of the tile and ends two pixels short of the image's right
  // edge; it begins at y 3 and its last row is h - 5, two rows inside the tile's at each end.
  FillRounded(p, QRect(tile + 1, 3, image.width() - tile - 3, h - 7), 9, QColor(30, 110, 50), QColor(0, 52, 0),
              QColor(160, 230, 160));
  return image;
}

QPixmap IconPicture() {
  const int s = TwipsToPixels(kIconSize);
  QPixmap icon(s, s);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0, 48, 0);
  // Two bells on top, the face, then the hands at ten to twelve.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 210, 60));
  p.drawEllipse(QRectF(1, 1, s * 0.35, s * 0.35));
  p.drawEllipse(QRectF(s - 1 - s * 0.35, 1, s * 0.35, s * 0.35));
  p.setBrush(Qt::white);
  p.setPen(QPen(ink, 1.5));
  // If s were 20, the face would be a 15.2-pixel circle starting at (2.4, 3.2), overlapping the
  // lower half of both bells.
  const QRectF face(s * 0.12, s * 0.16, s * 0.76, s * 0.76);
  p.drawEllipse(face);
  const QPointF c = face.center();
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
  // The longer hand, 0.28 s, points straight up; the next one is about 0.21 s long and points to
  // the upper left.
  p.drawLine(c, c + QPointF(0, -s * 0.28));
  p.drawLine(c, c + QPointF(-s * 0.18, -s * 0.1));
  p.setPen(QPen(QColor(200, 0, 0), 1.2));
  p.drawPoint(c);
  return icon;
}

}  // namespace launcher
