// The settings dialog's values in their stored text forms: what loading reads, what Save writes.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace settings {

struct FontChoice {
  QString name;
  double size = 10;
  bool bold = false;
  bool italic = false;
};

// A font as stored under prefix + "font", "fsize", "bold", "ital" (prefix "m", "m2" or "l"); a
// missing or malformed part takes its default.
FontChoice StoredFont(const QString& prefix);

// A point size as the settings file keeps it: "10", "9.75".
QString SizeText(double points);
QString TrueFalse(bool on);

// The items of the drop-down lists, in the order the form lists them.
namespace items {
const QStringList& CharsPerLine();     // cbo(0)
const QStringList& MinLines();         // cbo(1)
const QStringList& WeekendNames();     // cbo(2) .. cbo(4)
const QStringList& CloseMinutes();     // cbo(5)
const QStringList& MaxLines();         // cbo(6)
const QStringList& TimeSizes();        // cbo(7)
const QStringList& SlideClose();       // cbo(8)
const QStringList& SlideInterval();    // cbo(9)
const QStringList& MessageInterval();  // cbo(10)
const QStringList& OffsetMinutes();    // the local dialog's cbo(0) .. cbo(3): "0" .. "60"
}  // namespace items

// Weekend lists: "no selected" 0, "Sunday" 1 .. "Saturday" 7; -1 for a text that names no day.
int WeekdayNumberOfName(const QString& name);
// The name for a stored number; empty for a number that names no day.
QString WeekdayNameOfNumber(int number);

struct DialogValues {
  std::array<QString, 2> monthIndex{"0", "0"};  // mm(0), mm(1): "0" .. "11"
  std::array<QString, 2> day{"1", "1"};         // dd(0), dd(1): the day boxes' texts
  std::array<bool, 6> vacation{};               // Check1(0) .. Check1(5), places of chch
  qint64 mformc = 0, mbgc = 0, mforec = 0;
  FontChoice messageFont, formsFont, listFont;
  int mwidth = 0, mheith = 0, mheith2 = 0, m2width = 0, m2heith = 0;  // measured at Save
  QString cboh, cbov, cbov2;
  bool beeps3 = false, oldrec = false, startspe = false, hidee = false, hidew = false, oneone = false;
  qint64 lformc = 0, lbgc = 0, lformc2 = 0, lbgc2 = 0;
  QString vclose, vclose2, interval2, interval1;
  int vsshappear = 2;  // -1: no option selected, the key is then not written
  qint64 fcre = 0, fcac = 0, fced = 0;
  bool fsrebig = false;
  qint64 mtc = 0;
  QString mts;
  std::array<int, 3> weekend{};        // w1 .. w3
  std::array<QString, 12> speech;      // in the order of SpeechTextKeys()
  bool vsbm = true, vsssm = true;
};

// Every key the dialog shows, read from the settings file; a missing or malformed value takes its
// first-run default. The speech texts are read too; a host replaces them by its copies.
DialogValues LoadDialogValues();

// A stored speech text as the dialog shows it: the missing-value marker becomes the default.
QString ShownSpeechText(int index, const QString& stored);

// Save's own changes before it writes: the vacation switch is cleared when no kind group is
// ticked, the maximum lines are raised to the minimum, the list font is capped at 16 points and
// the speech texts lose their surrounding blanks.
void PrepareForSave(DialogValues& values);

// The 66 settings keys in the order Save writes them, then ediset with the given value.
QList<std::pair<QString, QString>> SaveWrites(const DialogValues& values, const QString& edisetValue);

// Writes them: every settings key in one replacement of the file, then ediset alone and last, so a
// reader of the change signal always finds the complete set. False when they could not be stored.
bool WriteSaved(const QList<std::pair<QString, QString>>& writes);

}  // namespace settings
