/*
 * Every read and write of the settings file goes through the platform ini helpers: reads are cut
 * to kIniValueMax characters, and writes have CR and LF turned to blanks. Each write is a function
 * of the key's current value that returns the new value, or nothing to leave it, applied under the
 * writers' lock by IniUpdate or IniUpdateAll. Each outcome passes through Counted, which keeps
 * program-wide counts of failed and lock-refused writes. A SavingSettings notes those counts when
 * made and, when the outermost one ends, reports any rise once, in a box or on the standard error.
 * The start routine points the settings file at the program folder and decides from a missing DIS
 * whether the program goes on.
 */
#include "common/INIFunctions.h"

#include <QGuiApplication>
#include <cstdio>

#include "platform/filelock.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/inifile.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/singleinstance.h"
#include "platform/suitefile.h"

// Empty until SetSettingsFileFromProgramFolder or a test assigns it.
QString SettingsFile;

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kSettingsName = QStringLiteral("Brovik_Studio.INI");
// SettingsFile as the start routine set it from the program folder.
QString setFromFolder;

// The limit counts characters, and a character beyond the basic plane takes two UTF-16 units:
// never end a value in the middle of one.
QString CutToLimit(QString value) {
  qsizetype units = 0;
  // Walks at most kIniValueMax characters, and a surrogate pair counts as one: 253 plain
  // characters and then an emoji give 255 units, all kept.
  for (int chars = 0; chars < kIniValueMax && units < value.size(); ++chars)
    units += value[units].isHighSurrogate() && units + 1 < value.size() && value[units + 1].isLowSurrogate() ? 2 : 1;
  // A shorter value is left whole.
  value.truncate(units);
  return value;
}

// The settings writes of this program that could not be stored, and how many SavingSettings are open.
int writeFailures = 0;
int busyFailures = 0;  // those of them another program's lock refused
// Nesting depth, so only the outermost SavingSettings reports.
int savingDepth = 0;
bool endingOnRequest = false;

bool Counted(bool stored) {
  if (!stored) ++writeFailures;
  return stored;
}

// Stored, or nothing asked: not a failure.
bool Counted(platform::IniOutcome outcome) {
  // A Busy outcome counts here and, below, also as a failure; Left, where nothing was written on
  // purpose, counts as neither.
  if (outcome == platform::IniOutcome::Busy) ++busyFailures;
  return Counted(outcome == platform::IniOutcome::Stored || outcome == platform::IniOutcome::Left);
}

using KeyChange = std::function<std::optional<QString>(const std::optional<QString>&)>;

KeyChange WriteIfStillHolds(std::function<bool(const QString&)> stillHolds, const QString& value) {
  return [stillHolds = std::move(stillHolds), cleaned = StoredText(value)](
             const std::optional<QString>& current) -> std::optional<QString> {
    // The caller sees the current value as ReadIni would give it, cut and with "?" for a missing
    // key; nullopt leaves the key as it is.
    if (!stillHolds(current ? CutToLimit(*current) : QStringLiteral("?"))) return std::nullopt;
    return cleaned;
  };
}
}  // namespace

QString StoredText(QString value) {
  // Each character is replaced on its own: "a\r\nb" becomes "a  b", with two blanks.
  value.replace('\r', ' ');
  value.replace('\n', ' ');
  return value;
}

QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& def) {
  auto value = platform::IniRead(file, section, key);
  // A key that is present but empty gives "", not def.
  return value ? CutToLimit(*value) : def;
}

bool WriteIni(const QString& file, const QString& section, const QString& key, const QString& value) {
  const QString cleaned = StoredText(value);
  // A change that ignores the current value, so the write is unconditional.
  return Counted(platform::IniUpdate(file, section, key, [&](const std::optional<QString>&) { return cleaned; }));
}

// The "?" default is the missing marker that StartRoutine tests DIS against.
QString ReadIni(const QString& key) { return ReadIni(common::SettingsFileNow(), kSection, key, "?"); }

bool WriteIni(const QString& key, const QString& value) {
  return WriteIni(common::SettingsFileNow(), kSection, key, value);
}

bool WriteIniIf(const QString& key, const std::function<bool(const QString&)>& stillHolds, const QString& value) {
  const auto outcome = platform::IniUpdate(common::SettingsFileNow(), kSection, key, WriteIfStillHolds(stillHolds, value));
  Counted(outcome);
  // True only when written; a failed condition (Left) gives false but is not counted as a failure.
  return outcome == platform::IniOutcome::Stored;
}

bool WriteIniAll(const QList<std::pair<QString, QString>>& keysAndValues) {
  SettingsChanges changes;
  for (const auto& [key, value] : keysAndValues) changes.Set(key, value);
  return changes.Write();
}

SettingsChanges& SettingsChanges::Set(const QString& key, const QString& value) {
  changes_.append({key, [cleaned = StoredText(value)](const std::optional<QString>&) { return cleaned; }});
  return *this;
}

SettingsChanges& SettingsChanges::SetIf(const QString& key, std::function<bool(const QString&)> stillHolds,
                                        const QString& value) {
  changes_.append({key, WriteIfStillHolds(std::move(stillHolds), value)});
  return *this;
}

bool SettingsChanges::Write() const {
  // With nothing to write, the file is not touched and nothing is counted.
  if (changes_.isEmpty()) return true;
  QList<platform::IniKeyChange> changes;
  changes.reserve(changes_.size());
  for (const auto& [key, change] : changes_) changes.append({key, change});
  // All the keys go in one update, so one outcome is counted for the whole set.
  return Counted(platform::IniUpdateAll(common::SettingsFileNow(), kSection, changes));
}

namespace common {

QString SettingsWriteRefusal() { return platform::RefusalSentence(SettingsFileNow(), platform::FileUse::Write); }

// The counters are noted now, so Failed and the destructor see only later failures; lostWhileBusy
// falls back to lost.
SavingSettings::SavingSettings(QString lost, QString lostWhileBusy)
    : lost_(std::move(lost)),
      lostWhileBusy_(lostWhileBusy.isEmpty() ? lost_ : std::move(lostWhileBusy)),
      failuresBefore_(writeFailures),
      busyBefore_(busyFailures),
      outermost_(savingDepth++ == 0) {}

SavingSettings::~SavingSettings() {
  --savingDepth;
  // Inner ones stay silent; their failures raise the shared counts, which the outermost then sees.
  if (!outermost_ || !Failed()) return;
  const QString file = SettingsFileNow();
  // Any lock refusal since the start picks the busy wording; the limit's count divided by 1000
  // prints a count of 2500 as 2.5.
  const bool busy = busyFailures != busyBefore_;
  // The file itself is fine then: waiting, not mending it, is what helps.
  const QString cause =
      busy ? QStringLiteral("Another program is writing the settings file and did not finish within %1 seconds.")
                 .arg(platform::LockWaitLimit().count() / 1000.0)
           : SettingsWriteRefusal();
  const QString& lost = busy ? lostWhileBusy_ : lost_;
  // Nobody may be there to answer a box now, and the end must not wait for one.
  if (endingOnRequest) {
    // One line: program name, file, the cause when known, then what was lost.
    std::fprintf(stderr, "%s: The settings file could not be written: %s. %s%s\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(file),
                 qPrintable(cause.isEmpty() ? QString() : cause + " "), qPrintable(lost));
    return;
  }
  // The box shows the file, the cause on its own line when there is one, a blank line, and then
  // what was lost.
  platform::MsgBox("The settings file could not be written:\n" + file + (cause.isEmpty() ? "" : "\n" + cause) +
                       "\n\n" + lost,
                   std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
}

bool SavingSettings::Failed() const { return writeFailures != failuresBefore_; }

void SetEndingOnRequest() { endingOnRequest = true; }
bool EndingOnRequest() { return endingOnRequest; }

bool SettingsWritable() { return platform::IniWritable(SettingsFileNow()); }

// Both get the same text, so SettingsFileNow can tell whether a test has since replaced
// SettingsFile.
void SetSettingsFileFromProgramFolder() { SettingsFile = setFromFolder = platform::InProgramFolder(kSettingsName); }

QString SettingsFileNow() {
  // Set from the program folder, the file is where that folder is now, renamed or moved while the
  // program runs; a file named otherwise (by a test) stays where it was named.
  if (!setFromFolder.isEmpty() && SettingsFile == setFromFolder) return platform::InProgramFolder(kSettingsName);
  return SettingsFile;
}

void EndIfSettingsUnreadable() {
  const QString file = SettingsFileNow();
  if (!platform::IniUnreadable(file)) return;
  const QString reason = platform::IniProblem(file);
  // The platform's reason gets its own line only when it gives one.
  platform::MsgBox("The settings file cannot be read:\n" + file + "\n\n" + (reason.isEmpty() ? QString() : reason + "\n") +
                   "It was left as it is. Make it readable and start the program again.");
  platform::EndAtOnce();
}

void StartRoutine(const QString& programName, const QString& title, WhenNotSetUp whenNotSetUp) {
  // The title comes first, so every box the next steps may show carries it.
  platform::SetProgramTitle(title);
  // A second instance ends before it touches the settings file.
  if (!platform::AcquireSingleInstance(programName)) platform::EndAtOnce();
  SetSettingsFileFromProgramFolder();
  // Any DIS value other than "?" means the program is set up.
  if (ReadIni("DIS") != "?") return;
  // A "?" can also come from an unreadable file, which ends the program here before the choice
  // below.
  EndIfSettingsUnreadable();
  switch (whenNotSetUp) {
    case WhenNotSetUp::ShowAnyway:
      return;
    case WhenNotSetUp::StartHalvane:
      // After starting Halvane the program ends, and the case falls through into End's identical
      // end.
      platform::StartProgram("Halvane");
      platform::EndAtOnce();
    case WhenNotSetUp::End:
      platform::EndAtOnce();
  }
}

void StartWindowProgram(const QString& programName, const QString& title, WhenNotSetUp whenNotSetUp) {
  platform::GiveBackLargeBlocks();
  platform::UseDesignFonts();
  // Set before the start routine, whose message boxes may be the only windows at that point.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  StartRoutine(programName, title, whenNotSetUp);
}

}  // namespace common
