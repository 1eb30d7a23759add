/*
 * Translates between the settings file's keys and the dialog's DialogValues. LoadDialogValues
 * reads every key through small helpers that fall back to the key's default when the stored text
 * is missing or out of range. Save runs PrepareForSave to correct the values, then SaveWrites to
 * turn them into ordered key/text pairs, then WriteSaved to store the whole list at once. The
 * drop-down item lists are built once, on first use, as function-local statics. Weekday names are
 * turned into stored numbers through a Sunday-first list, while the weekend lists show Monday
 * first.
 */
#include "settings/SettingsKeys.h"

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "platform/units.h"
#include "settings/SettingsHost.h"
#include "settings/SizeChecks.h"
#include "settings/VacationRules.h"

namespace settings {
namespace {

// Counts from `from` to `to` inclusive by `step`. Numbers(20, 70, 5) gives "20", "25" .. "70",
// eleven items. With twoDigits, numbers are zero-padded: Numbers(1, 8, 1, true) gives "01" ..
// "08". Items are matched as exact text, so a stored "1" is not the item "01".
QStringList Numbers(int from, int to, int step = 1, bool twoDigits = false) {
  QStringList list;
  for (int n = from; n <= to; n += step) list << (twoDigits ? QString("%1").arg(n, 2, 10, QChar('0')) : QString::number(n));
  return list;
}

qint64 Colour(const QString& key) { return platform::NumberFromColor(common::SettingColor(key)); }

// Any size that is not above zero is replaced by the key's default text, read as a number.
double PointSize(const QString& key) {
  const double size = common::SettingNumber(key);
  return size > 0 ? size : common::DefaultOf(key).toDouble();
}


// A drop-down list accepts only its items: any other stored text shows the default.
QString Item(const QString& key, const QStringList& list) {
  const QString value = ReadIni(key);
  return list.contains(value) ? value : common::DefaultOf(key);
}

// Only a whole number from 0 to 11 is kept. "12" or "x" take the default.
QString MonthIndex(const QString& key) {
  bool ok = false;
  const int n = ReadIni(key).toInt(&ok);
  return ok && n >= 0 && n <= 11 ? QString::number(n) : common::DefaultOf(key);
}

// "?" becomes the key's default first. After that "0" gives 0, "1" gives 1, and any other text
// gives 2. Loading therefore never yields -1, the "no option" value.
int OptionIndex(const QString& key) {
  QString value = ReadIni(key);
  if (value == "?") value = common::DefaultOf(key);
  return value == "0" ? 0 : value == "1" ? 1 : 2;
}

// Stored as "1"/"0", unlike the font flags, which TrueFalse writes as "True"/"False".
QString Flag(bool on) { return on ? "1" : "0"; }

// Blanks only: a tab or a line break is part of the text.
QString WithoutSurroundingBlanks(const QString& text) {
  // Example: "  hi\t " becomes "hi\t". The tab stops the trim from the right, so the blank before
  // the tab is kept as well.
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  return text.mid(from, to - from);
}

}  // namespace

FontChoice StoredFont(const QString& prefix) {
  return {common::SettingText(prefix + "font"), PointSize(prefix + "fsize"), common::SettingTrue(prefix + "bold"),
          common::SettingTrue(prefix + "ital")};
}

// Ten significant digits keep the stored form short: 9.75 gives "9.75", 10 gives "10".
QString SizeText(double points) { return QString::number(points, 'g', 10); }
QString TrueFalse(bool on) { return on ? "True" : "False"; }

namespace items {
const QStringList& CharsPerLine() { static const QStringList l = Numbers(20, 70, 5); return l; }
const QStringList& MinLines() { static const QStringList l = Numbers(1, 8, 1, true); return l; }
// Monday-first, for display only. Stored numbers come from WeekdaysByNumber, so choosing "Monday"
// here stores 2.
const QStringList& WeekendNames() {
  static const QStringList l{"no selected", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  return l;
}
const QStringList& CloseMinutes() {
  static const QStringList l{"0", "1", "2", "3", "5", "10", "15", "30", "60", "120", "180", "360"};
  return l;
}
const QStringList& MaxLines() { static const QStringList l = Numbers(4, 15, 1, true); return l; }
const QStringList& TimeSizes() { static const QStringList l{"8", "10", "12", "14"}; return l; }
const QStringList& SlideClose() { static const QStringList l = Numbers(1, 5); return l; }
const QStringList& SlideInterval() { static const QStringList l = Numbers(1, 12); return l; }
const QStringList& MessageInterval() { static const QStringList l = Numbers(1, 5); return l; }
const QStringList& OffsetMinutes() { static const QStringList l = Numbers(0, 60); return l; }
}  // namespace items

namespace {
// The weekend lists' names by stored number.
const QStringList& WeekdaysByNumber() {
  static const QStringList byNumber{"no selected", "Sunday",   "Monday", "Tuesday",
                                    "Wednesday",   "Thursday", "Friday", "Saturday"};
  return byNumber;
}
}  // namespace

// indexOf returns -1 for a text that names no day.
int WeekdayNumberOfName(const QString& name) { return static_cast<int>(WeekdaysByNumber().indexOf(name)); }

// value() returns an empty string for any number outside 0 .. 7.
QString WeekdayNameOfNumber(int number) { return WeekdaysByNumber().value(number); }

DialogValues LoadDialogValues() {
  DialogValues v;
  v.monthIndex = {MonthIndex("mm(0)"), MonthIndex("mm(1)")};
  v.day = {common::SettingText("dd(0)"), common::SettingText("dd(1)")};
  v.vacation = VacationFromChch(ReadIni("chch"));
  v.mformc = Colour("mformc");
  v.mbgc = Colour("mbgc");
  v.mforec = Colour("mforec");
  v.messageFont = StoredFont("m");
  v.formsFont = StoredFont("m2");
  v.cboh = Item("cboh", items::CharsPerLine());
  v.cbov = Item("cbov", items::MinLines());
  v.cbov2 = Item("cbov2", items::MaxLines());
  v.beeps3 = common::SettingFlag("beeps3");
  v.oldrec = common::SettingFlag("oldrec");
  v.startspe = common::SettingFlag("startspe");
  v.hidee = common::SettingFlag("hidee");
  v.hidew = common::SettingFlag("hidew");
  v.oneone = common::SettingFlag("oneone");
  v.lformc = Colour("lformc");
  v.lbgc = Colour("lbgc");
  v.lformc2 = Colour("lformc2");
  v.lbgc2 = Colour("lbgc2");
  v.vclose = Item("vclose", items::CloseMinutes());
  v.vclose2 = Item("vclose2", items::SlideClose());
  v.interval2 = Item("interval2", items::SlideInterval());
  v.interval1 = Item("interval1", items::MessageInterval());
  v.vsshappear = OptionIndex("vsshappear");
  v.fcre = Colour("fcre");
  v.fcac = Colour("fcac");
  v.fced = Colour("fced");
  v.fsrebig = common::SettingFlag("fsrebig");
  v.mtc = Colour("mtc");
  v.mts = Item("mts", items::TimeSizes());
  // A stored number that names no day stays as it is (its list shows no selection and Save keeps
  // it); only a text that is no number at all takes the default.
  for (int k = 0; k < 3; ++k) v.weekend[k] = common::SettingInt("w" + QString::number(k + 1));
  v.listFont = StoredFont("l");
  // Raw stored text. The "?" marker is only replaced when shown, by ShownSpeechText.
  for (int i = 0; i < 12; ++i) v.speech[i] = common::SettingText(SpeechTextKeys()[i]);
  // Any text but "0" counts as on, including a missing key.
  v.vsbm = common::SettingText("vsbm") != "0";
  v.vsssm = common::SettingText("vsssm") != "0";
  return v;
}

QString ShownSpeechText(int index, const QString& stored) {
  return stored == "?" ? common::DefaultOf(SpeechTextKeys()[index]) : stored;
}

void PrepareForSave(DialogValues& v) {
  if (!AnyKindGroupTicked(v.vacation)) v.vacation[0] = false;
  // Compared as text. Both lists are zero-padded to two digits, so text order matches number
  // order. With cbov "08" and cbov2 "05", cbov2 becomes "08".
  if (v.cbov > v.cbov2) v.cbov2 = v.cbov;
  if (v.listFont.size > kListFontMax) v.listFont.size = kListFontMax;
  for (QString& text : v.speech) text = WithoutSurroundingBlanks(text);
}

// 38 pairs, then vsshappear if set, then 13 pairs, twelve speech texts and three more, with ediset
// last. That makes 66 keys before ediset, or 65 when vsshappear is left out.
QList<std::pair<QString, QString>> SaveWrites(const DialogValues& v, const QString& edisetValue) {
  auto number = [](qint64 n) { return QString::number(n); };
  QList<std::pair<QString, QString>> w{
      {"mm(0)", v.monthIndex[0]},
      {"mm(1)", v.monthIndex[1]},
      {"dd(0)", v.day[0]},
      {"dd(1)", v.day[1]},
      {"chch", ChchText(v.vacation)},
      {"mformc", number(v.mformc)},
      {"mbgc", number(v.mbgc)},
      {"mforec", number(v.mforec)},
      {"mfsize", SizeText(v.messageFont.size)},
      {"mfont", v.messageFont.name},
      {"mbold", TrueFalse(v.messageFont.bold)},
      {"mital", TrueFalse(v.messageFont.italic)},
      {"mwidth", number(v.mwidth)},
      {"mheith", number(v.mheith)},
      {"mheith2", number(v.mheith2)},
      {"m2fsize", SizeText(v.formsFont.size)},
      {"m2font", v.formsFont.name},
      {"m2bold", TrueFalse(v.formsFont.bold)},
      {"m2ital", TrueFalse(v.formsFont.italic)},
      {"m2width", number(v.m2width)},
      {"m2heith", number(v.m2heith)},
      {"cboh", v.cboh},
      {"cbov", v.cbov},
      {"cbov2", v.cbov2},
      {"beeps3", Flag(v.beeps3)},
      {"oldrec", Flag(v.oldrec)},
      {"startspe", Flag(v.startspe)},
      {"hidee", Flag(v.hidee)},
      {"hidew", Flag(v.hidew)},
      {"oneone", Flag(v.oneone)},
      {"lformc", number(v.lformc)},
      {"lbgc", number(v.lbgc)},
      {"lformc2", number(v.lformc2)},
      {"lbgc2", number(v.lbgc2)},
      {"vclose", v.vclose},
      {"vclose2", v.vclose2},
      {"interval2", v.interval2},
      {"interval1", v.interval1},
  };
  // -1 means no option was selected, so no vsshappear pair is listed at all.
  if (v.vsshappear >= 0) w.append({"vsshappear", number(v.vsshappear)});
  w.append({{"fcre", number(v.fcre)},
            {"fcac", number(v.fcac)},
            {"fced", number(v.fced)},
            {"fsrebig", Flag(v.fsrebig)},
            {"mtc", number(v.mtc)},
            {"mts", v.mts},
            {"w1", number(v.weekend[0])},
            {"w2", number(v.weekend[1])},
            {"w3", number(v.weekend[2])},
            {"lfsize", SizeText(v.listFont.size)},
            {"lfont", v.listFont.name},
            {"lbold", TrueFalse(v.listFont.bold)},
            {"lital", TrueFalse(v.listFont.italic)}});
  // Each group's one-minute text goes first, as the readers have always found it.
  for (int group : {0, 6}) {
    // Group 0 writes onemins, then textbh, textah, textbmi, textami, textbm. Group 6 writes the
    // same keys with the "2" suffix.
    w.append({SpeechTextKeys()[group + 4], v.speech[group + 4]});
    for (int i : {0, 1, 2, 3, 5}) w.append({SpeechTextKeys()[group + i], v.speech[group + i]});
  }
  // ediset is the final pair, so it follows every settings key in the list.
  w.append({{"vsbm", Flag(v.vsbm)}, {"vsssm", Flag(v.vsssm)}, {"ediset", edisetValue}});
  return w;
}

bool WriteSaved(const QList<std::pair<QString, QString>>& writes) {
  // One replacement of the file: the change signal never stands without the settings it tells of.
  return WriteIniAll(writes);
}

}  // namespace settings
