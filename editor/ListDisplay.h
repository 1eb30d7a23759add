// How a record of each kind is cut into the visible list's columns, and the picture of its row.
#pragma once
#include <QString>

namespace editor {

// count characters of an action key from the 1-based place from; fewer or none past its end.
QString KeyPart(const QString& key, int from, int count);

// The 1-based places in a kind's action key of the action hour and minute and of the message hour
// and minute.
struct TimePlaces {
  int hour, minute, hour2, minute2;
};
TimePlaces TimePlacesOf(int kind);

// The days before the month's last day as the offset box shows them, from the key's two
// characters LL: "00" gives "0", "0d" gives "d", any other LL whole.
QString DaysBeforeText(const QString& ll);

struct ShownCells {
  QString time;     // "hh:mm"
  QString date;     // per kind; empty for Everyday and the weekdays
  QString message;  // "HH:MM| " and the flattened text
};

// CR LF pairs become one blank, then runs of blanks shrink to one.
QString FlattenMessage(QString text);

// The cells of one row, cut by character positions of the action key: a key shorter than its
// layout gives shorter or empty cells, never a failure.
ShownCells CellsOf(int kind, const QString& actionKey, const QString& actionField);

// The row picture for a record's source mark (0 = none), and the mark it keeps afterwards:
// a record added in this run is marked 1 at its first display.
struct ShownPicture {
  int picture;
  int markAfter;
};
ShownPicture PictureOf(int mark);

// Column widths of the visible list in twips: "N ", "Time", "Date", "Message".
struct ColumnWidths {
  double number, time, date, message;
};
ColumnWidths ColumnWidthsOf(int kind);

// The caption of the day field's label for a kind; empty for the kinds that have none.
QString DayLabelCaption(int kind);

}  // namespace editor
