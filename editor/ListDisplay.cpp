// Cutting a record of each kind into the visible list's cells, and the picture of its row.
#include "editor/ListDisplay.h"

#include "records/RecordKeys.h"

namespace editor {
namespace {

// "00" means the month's last day itself; any other LL adds the offset, so "05" shows "LD of month
// - 5" through DaysBeforeText.
QString LastDayText(const QString& ll) { return ll == "00" ? "LD of month" : "LD of month - " + DaysBeforeText(ll); }

}  // namespace

// The 1-based place becomes QString::mid's 0-based index; mid gives a shorter or empty text past
// the end, so KeyPart("0930", 3, 2) is "30".
QString KeyPart(const QString& key, int from, int count) { return key.mid(from - 1, count); }

// Kinds 8 to 11 put their date part before the times, which pushes the times to the right. The
// action time there is hhmm with no colon, and the message time is "HH:MM", so minute2 lies three
// places after hour2.
TimePlaces TimePlacesOf(int kind) {
  switch (kind) {
    case 8: return {9, 11, 13, 16};
    case 9: return {5, 7, 9, 12};
    case 10:
    case 11: return {3, 5, 7, 10};
    default: return {1, 4, 6, 9};
  }
}

QString DaysBeforeText(const QString& ll) {
  if (ll == "00") return "0";
  if (ll.size() == 2 && ll.startsWith('0')) return ll.mid(1);
  return ll;
}

QString FlattenMessage(QString text) {
  text.replace("\r\n", " ");
  while (text.contains("  ")) text.replace("  ", " ");
  return text;
}

ShownCells CellsOf(int kind, const QString& k, const QString& actionField) {
  const TimePlaces at = TimePlacesOf(kind);
  ShownCells cells;
  // Kinds up to 7 already store "hh:mm" at the start, so its five characters are taken whole; the
  // other kinds get a colon joined in.
  cells.time = kind <= 7 ? KeyPart(k, 1, 5) : KeyPart(k, at.hour, 2) + ":" + KeyPart(k, at.minute, 2);
  switch (kind) {
    // A Special day key begins yyyymmdd, which is shown as dd.mm.yyyy.
    case 8: cells.date = KeyPart(k, 7, 2) + "." + KeyPart(k, 5, 2) + "." + KeyPart(k, 1, 4); break;
    case 9: cells.date = KeyPart(k, 3, 2) + "." + KeyPart(k, 1, 2); break;
    case 10: cells.date = KeyPart(k, 1, 2); break;
    case 11: cells.date = LastDayText(KeyPart(k, 12, 2)); break;
  }
  // Five characters from hour2 take the message time with its colon.
  cells.message = KeyPart(k, at.hour2, 5) + "| " + FlattenMessage(records::MessageText(actionField));
  return cells;
}

ShownPicture PictureOf(int mark) {
  switch (mark) {
    // Marks 0 and 1 both show picture 1 and leave mark 1; marks 2 and 6 keep themselves; any other
    // mark shows no picture and is kept.
    case 0:
    case 1:
      return {1, 1};
    case 2:
    case 6:
      return {mark, mark};
    default:
      return {0, mark};
  }
}

ColumnWidths ColumnWidthsOf(int kind) {
  // Kinds up to 7 have no date, so their date column is almost nothing and its width goes to the
  // message column; both layouts add up to about 10551 twips.
  if (kind <= 7) return {1000.063, 1700.221, 1.134, 7850.040};
  return {1000.063, 1700.221, 2000.126, 5850.906};
}

QString DayLabelCaption(int kind) {
  switch (kind) {
    case 9:
      return " Day of year >>>";
    case 10:
      return " Day of month >>>";
    case 11:
      return "Each last day of month minus >>>";
    default:
      return {};
  }
}

}  // namespace editor
