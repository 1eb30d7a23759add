// Lines a form draws on its own surface beneath its controls: a pane's edges, an arrow, pointers
// from a picture to the boxes it explains.
#pragma once
#include <QColor>
#include <QLine>
#include <QList>
#include <QWidget>
#include <functional>

namespace common {

class DrawnLines : public QWidget {
 public:
  // The lines, in the parent's pixels, are asked for at each paint, so lines that join controls
  // placed by a layout follow them.
  using Source = std::function<QList<QLine>()>;
  DrawnLines(QWidget* parent, const QColor& colour, Source lines);

  QList<QLine> Lines() const { return source_(); }
  QColor Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QColor colour_;
  Source source_;
};

// Fixed lines given in twips of the parent.
DrawnLines* TwipsLines(QWidget* parent, const QColor& colour, const QList<QLine>& twips);

// The two strokes of an arrow head at `tip` for a shaft coming from `from`.
QList<QLine> ArrowHead(const QPoint& from, const QPoint& tip, int length = 6);

}  // namespace common
