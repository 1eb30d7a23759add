#include "editor/ListDisplay.h"

namespace editor {
namespace {

QString LastDayText(const QString& ll) {
  if (ll == "00") return "LD of month";
  if (ll.startsWith('0')) return "LD of month - " + ll.mid(1);
  return "LD of month - " + ll;
}

// 1-based positions, as the key layouts are given.
QString At(const QString& key, int from, int count) { return key.mid(from - 1, count); }

}  // namespace

QString FlattenMessage(QString text) {
  text.replace("\r\n", " ");
  while (text.contains("  ")) text.replace("  ", " ");
  return text;
}

ShownCells CellsOf(int kind, const QString& k, const QString& actionField) {
  ShownCells cells;
  int messageTimeAt = 6;
  switch (kind) {
    case 8:
      cells.time = At(k, 9, 2) + ":" + At(k, 11, 2);
      cells.date = At(k, 7, 2) + "." + At(k, 5, 2) + "." + At(k, 1, 4);
      messageTimeAt = 13;
      break;
    case 9:
      cells.time = At(k, 5, 2) + ":" + At(k, 7, 2);
      cells.date = At(k, 3, 2) + "." + At(k, 1, 2);
      messageTimeAt = 9;
      break;
    case 10:
      cells.time = At(k, 3, 2) + ":" + At(k, 5, 2);
      cells.date = At(k, 1, 2);
      messageTimeAt = 7;
      break;
    case 11:
      cells.time = At(k, 3, 2) + ":" + At(k, 5, 2);
      cells.date = LastDayText(At(k, 12, 2));
      messageTimeAt = 7;
      break;
    default:
      cells.time = At(k, 1, 5);
      break;
  }
  cells.message = At(k, messageTimeAt, 5) + "| " + FlattenMessage(actionField.mid(5));
  return cells;
}

ShownPicture PictureOf(int mark) {
  switch (mark) {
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
