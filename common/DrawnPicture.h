// The small row pictures the programs draw for themselves instead of shipping image files.
#pragma once
#include <QIcon>
#include <functional>

class QPainter;

namespace common {

// A transparent square of `size` pixels that `draw` paints, antialiased and without outlines.
QIcon DrawnPicture(int size, const std::function<void(QPainter&)>& draw);

}  // namespace common
