// Rules of the selected record: entry texts from a stored record and the command checks.
#include "editor/SelectedRecord.h"

#include <algorithm>

#include "editor/RecordEntry.h"
#include "records/RecordKeys.h"

namespace editor {
namespace {

// 1-based positions, as the key layouts are given.
QString At(const QString& key, int from, int count) { return key.mid(from - 1, count); }

// Where the four time fields start in each kind's key: hour, minute, hour2, minute2.
struct TimePlaces {
  int hour, minute, hour2, minute2;
};
TimePlaces TimePlacesOf(int kind) {
  switch (kind) {
    case 8: return {9, 11, 13, 16};
    case 9: return {5, 7, 9, 12};
    case 10:
    case 11: return {3, 5, 7, 10};
    default: return {1, 4, 6, 9};
  }
}

}  // namespace

QString DaysBeforeText(const QString& ll) {
  if (ll == "00") return "0";
  if (ll.size() == 2 && ll.startsWith('0')) return ll.mid(1);
  return ll;
}

EntryTexts EntryTextsOf(int kind, const QString& key, const QString& field) {
  EntryTexts texts;
  const TimePlaces at = TimePlacesOf(kind);
  texts.hour = At(key, at.hour, 2);
  texts.minute = At(key, at.minute, 2);
  texts.hour2 = At(key, at.hour2, 2);
  texts.minute2 = At(key, at.minute2, 2);
  texts.message = records::MessageText(field);
  switch (kind) {
    case 8: {
      const QDate date(At(key, 1, 4).toInt(), At(key, 5, 2).toInt(), At(key, 7, 2).toInt());
      if (date.isValid()) texts.date = date;
      break;
    }
    case 9: {
      texts.day = At(key, 3, 2);
      bool ok = false;
      const int month = At(key, 1, 2).toInt(&ok);
      if (ok && month >= 1 && month <= 12) texts.monthName = MonthNames()[month - 1];
      break;
    }
    case 10:
      texts.day = At(key, 1, 2);
      break;
    case 11:
      texts.daysBefore = DaysBeforeText(At(key, 12, 2));
      break;
  }
  return texts;
}

bool HasDayBox(int kind) { return kind == 9 || kind == 10; }

std::optional<QString> CommandRefusal(int command, int rowCount, bool selected, bool actionAfterMessage) {
  const bool needsSelection = command == DeleteSelected || command == ChangeSelected;
  if (needsSelection && (rowCount == 0 || !selected)) return QString("Nothing is selected!");
  const bool needsTimeRule = command == AddToList || command == ChangeSelected;
  if (needsTimeRule && actionAfterMessage) return QString("The ActionTime can't be over the MessageTime!");
  return std::nullopt;
}

QString DeleteAllQuestion(const QString& kindName) { return "Do you want to delete all : '" + kindName + "' list ?"; }

int RowAfterDelete(int p, int rowCount) {
  if (rowCount <= 0) return 0;
  return std::clamp(p, 1, rowCount);
}

}  // namespace editor
