// The texts of a message as the lists, the message boxes and the pane show them.
#include "scheduler/MessagePane.h"

#include <QRegularExpression>

#include "common/RowText.h"

namespace scheduler {

QString FoldedText(QString text) {
  static const QRegularExpression lineBreaks("\r\n|\r|\n");
  static const QRegularExpression blankRuns(" {2,}");
  return text.replace(lineBreaks, " ").replace(blankRuns, " ");
}

QStringView WithoutTrailingLines(QStringView text) {
  while (text.endsWith(u"\r\n")) {
    text.chop(2);
    while (text.endsWith(u' ')) text.chop(1);
  }
  return text;
}

QString FoldedMessage(QStringView messageField) {
  // Folding gives the same start whether the rest follows or not, so a long message is folded only
  // as far as a row shows it: each row of a huge message would otherwise hold a folded copy of it.
  const QStringView text = messageField.mid(2);
  for (qsizetype head = 2 * common::kRowCharacters;; head *= 2) {
    if (head >= text.size()) return common::RowStart(FoldedText(text.toString()));
    const QString folded = FoldedText(text.left(head).toString());
    if (folded.size() > common::kRowCharacters) return common::RowStart(folded);
  }
}

QStringView BoxMessageIn(QStringView messageField) { return WithoutTrailingLines(messageField.mid(2)); }

QString BoxMessage(QStringView messageField) { return BoxMessageIn(messageField).toString(); }

QString PaneMessage(QStringView actionField) { return BoxMessage(actionField.mid(3)); }

QString PaneSentence(const QString& actionTime) {
  return "When the time is: " + actionTime + " the computer will " + "show a message:";
}

QString PaneCountLine(int j) { return j < 2 ? QString() : QString::number(j) + " MESSAGES about this time!!!"; }

}  // namespace scheduler
