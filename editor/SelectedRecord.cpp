// Rules of the selected record: entry texts from a stored record and the command checks.
#include "editor/SelectedRecord.h"

#include <algorithm>

#include "editor/ListDisplay.h"
#include "editor/RecordEntry.h"
#include "records/RecordKeys.h"
#include "records/RecordStore.h"

namespace editor {

// Times are cut at the kind's TimePlaces; a short key leaves the texts past its end empty.
EntryTexts EntryTextsOf(int kind, const QString& key, const QString& field) {
  EntryTexts texts;
  const TimePlaces at = TimePlacesOf(kind);
  texts.hour = KeyPart(key, at.hour, 2);
  texts.minute = KeyPart(key, at.minute, 2);
  texts.hour2 = KeyPart(key, at.hour2, 2);
  texts.minute2 = KeyPart(key, at.minute2, 2);
  texts.message = records::MessageText(field);
  switch (kind) {
    case 8: {
      // A part that is no calendar value, such as month 13, makes the QDate invalid and leaves
      // date unset.
      const QDate date(KeyPart(key, 1, 4).toInt(), KeyPart(key, 5, 2).toInt(), KeyPart(key, 7, 2).toInt());
      if (date.isValid()) texts.date = date;
      break;
    }
    case 9: {
      // A kind 9 key starts mmdd, with the month at 1 and the day at 3.
      texts.day = KeyPart(key, 3, 2);
      bool ok = false;
      const int month = KeyPart(key, 1, 2).toInt(&ok);
      // The range check keeps the MonthNames index inside 0..11, and non-digits fail toInt.
      if (ok && month >= 1 && month <= 12) texts.monthName = MonthNames()[month - 1];
      break;
    }
    case 10:
      texts.day = KeyPart(key, 1, 2);
      break;
    case 11:
      texts.daysBefore = DaysBeforeText(KeyPart(key, 12, 2));
      break;
  }
  return texts;
}

bool HasDayBox(int kind) { return kind == 9 || kind == 10; }

// Selection is checked before the time rule. Add needs no selection, and DeleteAllList passes both
// checks, so it is never refused here.
std::optional<QString> CommandRefusal(int command, int rowCount, bool selected, bool actionAfterMessage) {
  const bool needsSelection = command == DeleteSelected || command == ChangeSelected;
  if (needsSelection && (rowCount == 0 || !selected)) return QString("Nothing is selected!");
  const bool needsTimeRule = command == AddToList || command == ChangeSelected;
  if (needsTimeRule && actionAfterMessage) return QString("The ActionTime can't be over the MessageTime!");
  return std::nullopt;
}

QString KindFullNotice(const QString& kindName, int count) {
  const QString holds = "The list \"" + kindName + "\" already holds " + QString::number(count) + " records, ";
  const int most = records::kMaxRowsPerKind;
  // Above the limit, count - most + 1 deletions leave one free row: with count most + 2, three are
  // deleted, which leaves most - 1.
  if (count <= most) return holds + "the most a list can hold. Delete a record before you add another.";
  return holds + "more than the " + QString::number(most) + " a list can hold. Delete " +
         QString::number(count - most + 1) + " records before you add another.";
}

QString DeleteAllQuestion(const QString& kindName) { return "Do you want to delete all : '" + kindName + "' list ?"; }

int RowAfterDelete(int p, int rowCount) {
  // The empty case returns first because std::clamp needs its low bound at or below its high
  // bound. Otherwise p 5 with 4 rows gives 4, and p 0 gives 1.
  if (rowCount <= 0) return 0;
  return std::clamp(p, 1, rowCount);
}

}  // namespace editor
