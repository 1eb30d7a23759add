// Drawing the lines of a form under its controls.
#include "common/DrawnLines.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include "platform/units.h"

namespace common {

DrawnLines::DrawnLines(QWidget* parent, const QColor& colour, Source lines)
    : QWidget(parent), colour_(colour), source_(std::move(lines)) {
  // Clicks fall through to the controls, although this widget covers the whole parent.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(parent->rect());
  lower();  // the controls stand over the lines, as on the form's own surface
  // Through this filter the parent's resizes and layout requests reach eventFilter below.
  parent->installEventFilter(this);
}

void DrawnLines::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(colour_, 1));
  // The source is asked anew on each paint, so lines computed from the controls follow them.
  for (const QLine& l : source_()) p.drawLine(l);
}

bool DrawnLines::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // Controls may have moved, so repaint to ask the source again.
  if (watched == parentWidget() && event->type() == QEvent::LayoutRequest) update();
  return QWidget::eventFilter(watched, event);
}

DrawnLines* TwipsLines(QWidget* parent, const QColor& colour, const QList<QLine>& twips) {
  QList<QLine> pixels;
  for (const QLine& t : twips)
    pixels << QLine(platform::TwipsToPixels(t.x1()), platform::TwipsToPixels(t.y1()),
                    platform::TwipsToPixels(t.x2()), platform::TwipsToPixels(t.y2()));
  // Converted once; the source returns the same pixel lines each time.
  return new DrawnLines(parent, colour, [pixels] { return pixels; });
}

QList<QLine> ArrowHead(const QPoint& from, const QPoint& tip, int length) {
  const double angle = std::atan2(double(tip.y() - from.y()), double(tip.x() - from.x()));
  QList<QLine> head;
  for (double side : {-0.5, 0.5}) {
    // Points back along the shaft, turned 0.5 radian each way: from (0,0) to a tip at (10,0) with
    // length 6, the strokes end at (5,3) and (5,-3).
    const double a = angle + M_PI + side;
    head << QLine(tip, tip + QPoint(qRound(length * std::cos(a)), qRound(length * std::sin(a))));
  }
  return head;
}

}  // namespace common
