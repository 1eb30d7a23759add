// What the Actions window's message pane says about one record of the day list.
#pragma once
#include <QString>
#include <QStringView>

namespace scheduler {

// A message on one line, as the lists show it: every line break becomes one blank and runs of
// blanks shrink to one.
QString FoldedText(QString text);

// A message as a message box shows it: line breaks that end it go, with the blanks just before
// each of them; blanks that end it without a line break stay.
QStringView WithoutTrailingLines(QStringView text);

// The message of a message field (two flags, the text) on one line, as the lists show it: only as
// much of it as a row shows (common::RowStart).
QString FoldedMessage(QStringView messageField);

// The message of a message field (two flags, the text) as the message boxes show it ...
QString BoxMessage(QStringView messageField);
// ... the same as a view into the field, for a box that copies it anyway.
QStringView BoxMessageIn(QStringView messageField);

// The message of an action field ("shm", two flags, the text) as the pane shows it.
QString PaneMessage(QStringView actionField);

// "When the time is: hh:mm the computer will show a message:".
QString PaneSentence(const QString& actionTime);

// The pane count line for j records of one time; empty when fewer than two share it.
QString PaneCountLine(int j);

}  // namespace scheduler
