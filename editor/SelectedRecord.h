// Rules of the selected record: what a stored record shows in the entry controls, and the checks
// and texts of the change, delete and clear buttons. No widgets.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace editor {

// The texts the entry controls take from one record, cut from its action key and action field.
// A field the key does not hold well stays empty (or unset), and the window stops filling there.
struct EntryTexts {
  QString hour, minute;    // cboHour, cboMinute
  QString hour2, minute2;  // cboHour2, cboMinute2
  QString message;         // Text1: the action field from its 6th character
  std::optional<QDate> date;  // Special day: DTPicker; unset when the key's date is no calendar date
  QString day;                // Each year, Each month: Text2
  QString monthName;          // Each year: CboM; empty when the key's month is not 01 .. 12
  QString daysBefore;         // LD of month: ComboLD's text
};

EntryTexts EntryTextsOf(int kind, const QString& actionKey, const QString& actionField);

// Only Each year and Each month have a day box for a change to check.
bool HasDayBox(int kind);

// The four command buttons btn(0) .. btn(3).
enum Command { AddToList = 0, DeleteSelected = 1, ChangeSelected = 2, DeleteAllList = 3 };

// What "Add to List", "Delete Selected" and "Change Selected" refuse before they run, in the
// order the checks are made; nothing when the command may run. `selected` is true when a record
// of the kind is shown selected.
std::optional<QString> CommandRefusal(int command, int rowCount, bool selected, bool actionAfterMessage);

// Why "Add to List" took nothing into a full kind: the count it holds, which may be more than a list
// can take new when its file brought more.
QString KindFullNotice(const QString& kindName, int count);

// The question "Delete all list" asks.
QString DeleteAllQuestion(const QString& kindName);

// The row (1-based) the list stays at after a delete from position p: p, or the last row when p
// lies beyond the end; 0 when the list is empty.
int RowAfterDelete(int p, int rowCount);

}  // namespace editor
