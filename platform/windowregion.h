// Window outlines cut from pictures: a window keeps every pixel of its picture but one colour.
#pragma once
#include <QColor>
#include <QImage>
#include <QRegion>
#include <optional>

class QWidget;

namespace platform {

// Every pixel whose colour differs from the cut-away colour, in picture pixel coordinates. The
// cut-away colour is the top-left pixel's unless one is given; colours are compared without their
// alpha. Empty when every pixel has the cut-away colour.
QRegion RegionFromPicture(const QImage& picture, std::optional<QColor> cutAway = std::nullopt);

// Gives a window (or a child widget) this outline, and keeps it through every later resize of the
// window: a window manager may take a window's outline clipped to the size the window had when the
// outline was set (Mutter does), so a shaped window that grows would show only its old part. The
// outline is sent to the window system again after each resize. An empty region clears the outline.
void SetWindowShape(QWidget& widget, const QRegion& region);

// Makes the widget borderless (a window) and as large as its picture, and masks it to the picture's
// outline; an empty outline leaves the widget its full rectangle.
void ShapeWidgetToPicture(QWidget& widget, const QImage& picture, std::optional<QColor> cutAway = std::nullopt);

}  // namespace platform
