// The settings keys: what loading makes of stored values, and what Save writes in which order.
#include <gtest/gtest.h>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "settings/SettingsKeys.h"
#include "settings/VacationRules.h"
#include "tests/settings/SettingsFolder.h"

using namespace settings;

namespace {

// Keeps the order of SaveWrites' pairs, so the whole key sequence can be compared in one check.
QStringList Keys(const QList<std::pair<QString, QString>>& writes) {
  QStringList keys;
  for (const auto& w : writes) keys << w.first;
  return keys;
}

// Returns the first value written for the key, or "(not written)" when SaveWrites skipped it,
// which the vsshappear check relies on.
QString ValueOf(const QList<std::pair<QString, QString>>& writes, const QString& key) {
  for (const auto& w : writes)
    if (w.first == key) return w.second;
  return "(not written)";
}

}  // namespace

TEST(SaveWrites, TheSixtySixKeysInTheirOrderThenTheChangeSignal) {
  const QStringList expected = QString(
      "mm(0) mm(1) dd(0) dd(1) chch mformc mbgc mforec mfsize mfont mbold mital mwidth mheith mheith2 "
      "m2fsize m2font m2bold m2ital m2width m2heith cboh cbov cbov2 beeps3 oldrec startspe hidee hidew oneone "
      "lformc lbgc lformc2 lbgc2 vclose vclose2 interval2 interval1 vsshappear fcre fcac fced fsrebig mtc mts "
      "w1 w2 w3 lfsize lfont lbold lital onemins textbh textah textbmi textami textbm onemins2 textbh2 textah2 "
      "textbmi2 textami2 textbm2 vsbm vsssm ediset").split(' ');
  DialogValues v;
  // The speech entries run bh, ah, bmi, ami, one, bm per group, but the keys put onemins (index 4)
  // and onemins2 (index 10) before their group's text keys; the two checks below tie those indices
  // to their keys.
  v.speech = {"bh", "ah", "bmi", "ami", "one", "bm", "bh2", "ah2", "bmi2", "ami2", "one2", "bm2"};
  // The second argument becomes the value of the last write, ediset.
  const auto writes = SaveWrites(v, "4");
  EXPECT_EQ(Keys(writes), expected);
  EXPECT_EQ(writes.last().second, "4");
  EXPECT_EQ(ValueOf(writes, "onemins"), "one");
  EXPECT_EQ(ValueOf(writes, "textbm2"), "bm2");
}

TEST(SaveWrites, TextFormsTheOtherProgramsRead) {
  DialogValues v;
  // Colours are written in decimal: 0xFF8000 = 255·65536 + 128·256 = 16744448.
  v.mformc = 0x00FF8000;
  v.messageFont = {"Serif", 9.75, true, false};
  v.listFont = {"Mono", 12, false, true};
  // w1, w2 and w3 hold one day number each, so "1", "0" and "7" join to "107".
  v.weekend = {1, 0, 7};
  v.vacation = {true, false, true, false, false, true};
  v.vsshappear = -1;
  const auto writes = SaveWrites(v, "1");
  EXPECT_EQ(ValueOf(writes, "mformc"), "16744448");
  EXPECT_EQ(ValueOf(writes, "mfsize"), "9.75");
  EXPECT_EQ(ValueOf(writes, "mbold"), "True");
  EXPECT_EQ(ValueOf(writes, "mital"), "False");
  EXPECT_EQ(ValueOf(writes, "lfsize"), "12");
  EXPECT_EQ(ValueOf(writes, "chch"), "1,0,1,0,0,1");
  EXPECT_EQ(ValueOf(writes, "w1") + ValueOf(writes, "w2") + ValueOf(writes, "w3"), "107");
  EXPECT_EQ(ValueOf(writes, "vsshappear"), "(not written)");  // no option selected
}

// PrepareForSave changes the values in place before they are written.
TEST(PrepareForSave, SaveOwnCorrections) {
  DialogValues v;
  v.vacation = {true, false, false, false, false, false};
  v.cbov = "08";
  // Below cbov here, so it is raised to "08"; in the second case "04" is above "03" and stays.
  v.cbov2 = "05";
  // A list font size of 20 comes back as 16, while 16 itself is kept.
  v.listFont.size = 20;
  // Speech texts are trimmed, so a text of only spaces becomes empty.
  v.speech[0] = "  at  ";
  v.speech[5] = "   ";
  PrepareForSave(v);
  EXPECT_EQ(ChchText(v.vacation), "0,0,0,0,0,0");  // on, but no kind group: saved off
  EXPECT_EQ(v.cbov2, "08");
  EXPECT_EQ(v.listFont.size, 16);
  EXPECT_EQ(v.speech[0], "at");
  EXPECT_EQ(v.speech[5], "");

  DialogValues kept;
  kept.vacation = {false, true, false, false, false, false};
  kept.cbov = "03";
  kept.cbov2 = "04";
  kept.listFont.size = 16;
  PrepareForSave(kept);
  EXPECT_EQ(ChchText(kept.vacation), "0,1,0,0,0,0");  // the groups are kept while the switch is off
  EXPECT_EQ(kept.cbov2, "04");
  EXPECT_EQ(kept.listFont.size, 16);
}

// Names match exactly and by case: "sunday" and "" give -1, and "no selected" is the name of 0;
// the reverse lookup is checked only for numbers that have a name.
TEST(WeekendCoding, NamesAndNumbers) {
  const std::pair<const char*, int> table[] = {{"no selected", 0}, {"Sunday", 1}, {"Monday", 2}, {"Wednesday", 4},
                                               {"Saturday", 7},    {"", -1},      {"sunday", -1}};
  for (const auto& [name, number] : table) {
    EXPECT_EQ(WeekdayNumberOfName(name), number) << name;
    if (number >= 0) {
      EXPECT_EQ(WeekdayNameOfNumber(number), name);
    }
  }
  // A number with no name gives an empty string.
  EXPECT_EQ(WeekdayNameOfNumber(9), "");
}

using LoadDialogValuesTest = SettingsFolder;

// Each pair stores a value that loading does not accept, such as a zero or oversized font size, a
// two-field chch or a word where a colour number belongs; every one must load as its default.
TEST_F(LoadDialogValuesTest, MissingOrMalformedValuesShowTheirDefaults) {
  const std::pair<const char*, const char*> broken[] = {
      {"mformc", "red"},   {"mfsize", "0"},    {"cboh", "22"},  {"cbov", "3"},   {"vclose", "7"},
      {"mts", ""},         {"chch", "1,1"},    {"mm(0)", "12"}, {"w1", "x"},     {"mbold", "yes"},
      {"beeps3", "2"},     {"vsshappear", "?"}, {"mfont", ""},   {"lfsize", "999"}};
  for (const auto& [key, value] : broken) WriteIni(key, value);
  WriteIni("textbh", "?");  // a removed key reads as the marker
  const DialogValues v = LoadDialogValues();
  EXPECT_EQ(QString::number(v.mformc), common::DefaultOf("mformc"));
  EXPECT_EQ(SizeText(v.messageFont.size), common::DefaultOf("mfsize"));
  EXPECT_EQ(v.cboh, common::DefaultOf("cboh"));
  EXPECT_EQ(v.cbov, common::DefaultOf("cbov"));
  EXPECT_EQ(v.vclose, common::DefaultOf("vclose"));
  EXPECT_EQ(v.mts, common::DefaultOf("mts"));
  EXPECT_EQ(ChchText(v.vacation), common::DefaultOf("chch"));
  EXPECT_EQ(v.monthIndex[0], common::DefaultOf("mm(0)"));
  EXPECT_EQ(QString::number(v.weekend[0]), common::DefaultOf("w1"));
  EXPECT_EQ(TrueFalse(v.messageFont.bold), common::DefaultOf("mbold"));
  EXPECT_EQ(v.beeps3 ? "1" : "0", common::DefaultOf("beeps3"));
  EXPECT_EQ(QString::number(v.vsshappear), common::DefaultOf("vsshappear"));
  EXPECT_EQ(v.speech[0], common::DefaultOf("textbh"));
  EXPECT_EQ(v.messageFont.name, common::DefaultOf("mfont")) << "an empty name is saved as the default font";
  EXPECT_EQ(SizeText(v.listFont.size), common::DefaultOf("lfsize"));
}

TEST_F(LoadDialogValuesTest, KeptAsStoredWhereTheControlsAllowIt) {
  // Stored day numbers are read as numbers, so "9" stays 9.
  WriteIni("w2", "9");          // names no day: the list shows none, Save writes it back
  WriteIni("vsbm", "2");        // ticked for anything but "0"
  WriteIni("vsshappear", "7");  // "show message and list"
  WriteIni("dd(0)", "05");      // typed days are free text
  const DialogValues v = LoadDialogValues();
  EXPECT_EQ(v.weekend[1], 9);
  EXPECT_TRUE(v.vsbm);
  // The stored "7" loads as option index 2.
  EXPECT_EQ(v.vsshappear, 2);
  EXPECT_EQ(v.day[0], "05");
}

// WriteSaved writes every pair SaveWrites returns, while vcbut2, which SaveWrites does not
// produce, keeps its stored value.
TEST_F(LoadDialogValuesTest, WriteSavedWritesAllAndKeepsOtherKeys) {
  WriteIni("vcbut2", "17");
  DialogValues v = LoadDialogValues();
  v.cboh = "45";
  WriteSaved(SaveWrites(v, "1"));
  EXPECT_EQ(ReadIni("cboh"), "45");
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_EQ(ReadIni("vcbut2"), "17");
}
