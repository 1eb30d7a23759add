#include "scheduler/MessagePane.h"

namespace scheduler {

QString PaneMessage(const QString& actionField) {
  QString text = actionField.mid(5);
  while (text.endsWith("\r\n")) {
    text.chop(2);
    while (text.endsWith(' ')) text.chop(1);
  }
  return text;
}

QString PaneSentence(const QString& actionTime) {
  return "When the time is: " + actionTime + " the computer will " + "show a message:";
}

QString PaneCountLine(int j) { return j < 2 ? QString() : QString::number(j) + " MESSAGES about this time!!!"; }

}  // namespace scheduler
