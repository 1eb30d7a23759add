// Message lines as Tavrino writes them into "m.rdf", for the tests of "m" and "m2".
#pragma once
#include <QByteArray>
#include <QString>

#include "scheduler/Message.h"

namespace msgwin_tests {

// A window of this width (twips) that closes after these minutes ("0": stays until closed).
inline QByteArray Line(const QString& message = "Call home", const QString& minutes = "1",
                       const QString& widthTwips = "6000") {
  scheduler::MessageSettings s;
  s.mts = "14";
  s.mtc = "255";  // red
  s.vclose = minutes;
  s.mwidth = widthTwips;
  s.mformc = "16711680";  // blue
  s.mbgc = "65280";       // green
  s.mforec = "0";
  s.mfsize = "11.25";
  s.mfont = "DejaVu Sans";
  s.mbold = "True";
  s.mital = "False";
  return scheduler::MessageLineBytes(scheduler::MessageLineFields(s, "08:05", 1665, message));
}

}  // namespace msgwin_tests
