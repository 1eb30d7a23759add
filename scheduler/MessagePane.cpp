// The texts of a message as the lists, the message boxes and the pane show them.
#include "scheduler/MessagePane.h"

#include <QRegularExpression>

namespace scheduler {

QString FoldedText(QString text) {
  static const QRegularExpression lineBreaks("\r\n|\r|\n");
  static const QRegularExpression blankRuns(" {2,}");
  return text.replace(lineBreaks, " ").replace(blankRuns, " ");
}

QString WithoutTrailingLines(QString text) {
  while (text.endsWith("\r\n")) {
    text.chop(2);
    while (text.endsWith(' ')) text.chop(1);
  }
  return text;
}

QString FoldedMessage(const QString& messageField) { return FoldedText(messageField.mid(2)); }

QString BoxMessage(const QString& messageField) { return WithoutTrailingLines(messageField.mid(2)); }

QString PaneMessage(const QString& actionField) { return BoxMessage(actionField.mid(3)); }

QString PaneSentence(const QString& actionTime) {
  return "When the time is: " + actionTime + " the computer will " + "show a message:";
}

QString PaneCountLine(int j) { return j < 2 ? QString() : QString::number(j) + " MESSAGES about this time!!!"; }

}  // namespace scheduler
