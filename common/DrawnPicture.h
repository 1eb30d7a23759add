// The small row pictures the programs draw for themselves instead of shipping image files.
#pragma once
#include <QIcon>
#include <functional>

class QPainter;

namespace common {

// A transparent square of `size` pixels that `draw` paints, antialiased and without outlines.
QIcon DrawnPicture(int size, const std::function<void(QPainter&)>& draw);

// The pictures of the rows of the timelines, day lists and month lists, by the number the lists
// give them: 1 the clicked row (a light grey disc), 2 a row sent from the message buffer (a light
// grey square), 6 a row of the due or coming time (a light grey arrow pointing right), 7 any other
// row (an empty picture, so the rows stay aligned); no picture for any other number. Drawn once:
// the rows of a long list share their pictures instead of each holding its own.
QIcon RowPicture(int picture);

}  // namespace common
