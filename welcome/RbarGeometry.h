// Where the segmented progress bar puts its bars and its text, and what it fills and says.
// All sizes in twips, as the control lays itself out.
#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>

namespace welcome {

struct BarLayout {
  int margin = 0;     // on all four sides, a share of the height
  int barWidth = 0;
  int barHeight = 0;
  QList<QRect> boxes;  // boxes[0] is bar 1; neighbours overlap by one twip
};

// The control of width x height with the outer border in hundredths of the height and n bars.
BarLayout LayoutBars(int width, int height, int borderSizeExternal, int numberOfBars);

struct BarFill {
  int reached = 0;  // bars 1 .. reached take the colour of reached bars
  QString caption;
};

// The rules apply in order, a later one overriding an earlier: bounds equal or value at the top
// is full; value at the bottom is empty; in between the share decides, its caption cut (not
// rounded) to four characters.
BarFill FillBars(int value, int valueMin, int valueMax, int numberOfBars);

// The first four characters of the general decimal text of percent (15 significant digits).
QString PercentCaption(double percent);

// Where the text goes: centred, but only when it is less than half as wide and half as high as
// the control; otherwise it stays where it is (nothing returned).
std::optional<QPoint> CentredTextPosition(int width, int height, int textWidth, int textHeight);

enum BarShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

// The outline's box inside a bar's box: the square kinds take the smaller side, centred.
QRectF ShapeBox(int kind, const QRectF& box);
bool IsOvalKind(int kind);
bool IsRoundedKind(int kind);

}  // namespace welcome
