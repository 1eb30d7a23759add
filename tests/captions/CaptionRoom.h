// Every caption a window shows, with the room its control gives it, measured as the control draws it.
#pragma once
#include <QSize>
#include <QString>
#include <vector>

class QWidget;

namespace captions {

struct Caption {
  QString control;  // class and object path, to find it again
  QString text;
  QSize need;  // what the text takes in the control's font (wrapped to the room where the control wraps)
  QSize room;  // what the control leaves for it after its margins, frame, indicator, icon and clipping
  bool Fits() const { return need.width() <= room.width() && need.height() <= room.height(); }
};

// The visible captions of the window and of everything on it: labels, buttons, check and option
// boxes, group titles, tab titles, column headers, and the entries a drop-down list can show.
std::vector<Caption> CaptionsOf(QWidget* window);

// "control 'text' needs WxH, has WxH" for each caption that does not fit; empty when all fit.
QString CutCaptions(QWidget* window);

}  // namespace captions
