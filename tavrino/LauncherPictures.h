// The launcher bar's own pictures, drawn here: the bar whose outline the window takes, and its icon.
#pragma once
#include <QColor>
#include <QImage>
#include <QPixmap>

namespace launcher {

// The colour around the bar's shapes; it is the picture's top-left pixel and is cut away.
inline const QColor kCutAway(255, 0, 255);

// The whole expanded bar (4710 x 645 twips in pixels): the icon tile at the left, then the body
// that carries the buttons. Drawn without smoothing, so no pixel of the edge blends into kCutAway.
QImage BarPicture();

// The icon of the tile (300 x 300 twips in pixels): a small alarm clock.
QPixmap IconPicture();

}  // namespace launcher
