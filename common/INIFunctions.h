// The only access to the shared settings file, and the start routine every program shares.
#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// Program folder followed by "/Brovik_Studio.INI"; set once by the start routine (SettingsFileNow
// follows the folder when it moves).
extern QString SettingsFile;

constexpr int kIniValueMax = 254;

// The stored value (at most 254 characters) or def when the file, section or key is missing.
QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& def);
// Stores the value with every CR and LF replaced by a blank. False when it could not be stored; a
// program that saves for the user tells it through SavingSettings.
bool WriteIni(const QString& file, const QString& section, const QString& key, const QString& value);

// The suite's own calls: SettingsFile, section "Settings", missing = "?".
QString ReadIni(const QString& key);
bool WriteIni(const QString& key, const QString& value);

// A value as WriteIni stores it: every CR and LF a blank.
QString StoredText(QString value);

// Writes value only while the key still holds what the caller saw (its value, "?" when missing),
// under the writers' lock, so a value another program wrote in between is never lost.
bool WriteIniIf(const QString& key, const std::function<bool(const QString& current)>& stillHolds,
                const QString& value);

// Writes all the keys as one replacement of the file, in the given order (each value cleaned as
// WriteIni does): a stop half-way leaves either none or all of them. False when it could not write.
bool WriteIniAll(const QList<std::pair<QString, QString>>& keysAndValues);

// The keys one close or one Save writes, gathered for one write of the file: one wait for its lock,
// one replacement, in the order they were added.
class SettingsChanges {
 public:
  SettingsChanges& Set(const QString& key, const QString& value);
  // The value goes in only while the key still holds what the caller expects (see WriteIniIf).
  SettingsChanges& SetIf(const QString& key, std::function<bool(const QString& current)> stillHolds,
                         const QString& value);
  bool Empty() const { return changes_.isEmpty(); }
  // False when the file could not be written; a program that saves for the user tells it through
  // SavingSettings.
  bool Write() const;

 private:
  QList<std::pair<QString, std::function<std::optional<QString>(const std::optional<QString>&)>>> changes_;
};

namespace common {

// Why the settings file could not be written, as a sentence; empty when nothing is seen in the way.
QString SettingsWriteRefusal();

// Gathers the settings writes a program makes for the user at one moment (a Save, the window
// positions and the change signal when it closes). When it goes and one of them could not be
// stored, one message box names the settings file and its cause (another program kept it for the
// whole wait, or it could not be written) and says what was lost: `lost` is a sentence such as
// kPositionsNotSaved; `lostWhileBusy`, when given, stands for it where another program kept the
// file. A program that ends on a request from outside says it on the standard error instead
// (SetEndingOnRequest).
class SavingSettings {
 public:
  explicit SavingSettings(QString lost, QString lostWhileBusy = {});
  ~SavingSettings();
  SavingSettings(const SavingSettings&) = delete;
  SavingSettings& operator=(const SavingSettings&) = delete;

  bool Failed() const;  // a write since it began could not be stored

 private:
  QString lost_, lostWhileBusy_;
  int failuresBefore_, busyBefore_;
  bool outermost_;
};

// The program ends because it was asked to from outside (the session's end, Tavrino closing its
// siblings): from now on a loss is told without a box that would hold the end.
void SetEndingOnRequest();
bool EndingOnRequest();

// What a close that could not store the window positions lost.
inline const QString kPositionsNotSaved = QStringLiteral("The window positions were not saved.");

// What a program does when the first-run marker is missing.
enum class WhenNotSetUp { End, ShowAnyway, StartHalvane };

// Steps 1 to 4 of every start routine: a second instance ends at once; SettingsFile is set; DIS is
// read, and a missing DIS ends the program (after starting Halvane, for Tavrino) unless the program
// shows its window anyway. Returns only when the program may go on. Also gives message boxes the
// program's title and points the settings file at the program folder.
void StartRoutine(const QString& programName, const QString& title, WhenNotSetUp whenNotSetUp);

// The start of a program with windows: the design fonts, then the start routine. The program ends
// through its own way out alone, never because its last visible window closed: its windows only
// hide, or a box or dialog closes while the main window is hidden behind the settings dialog.
void StartWindowProgram(const QString& programName, const QString& title, WhenNotSetUp whenNotSetUp);

// When the settings file is there but cannot be read, says so in a message box and ends the program
// at once: every key would read as missing, so a first run or the defaults would stand in for the
// user's settings, and nothing could be saved.
void EndIfSettingsUnreadable();

// A write to the settings file could be stored now (see SavingSettings for one that was not).
bool SettingsWritable();

// SettingsFile for the current program folder (tests that change the folder call it again).
void SetSettingsFileFromProgramFolder();

// The settings file to read and write now: SettingsFile, in the program folder where it is now.
QString SettingsFileNow();

}  // namespace common
