// The change signal: the settings key "ediset", a one-value mailbox from the other programs to Tavrino.
#pragma once
#include <QString>

class SettingsChanges;

namespace common {

namespace ediset {
inline const QString kKey = QStringLiteral("ediset");
inline const QString kNothing = QStringLiteral("0");        // read, or nothing to do
inline const QString kSettingsSaved = QStringLiteral("1");  // a built-in settings dialog saved
inline const QString kRecordsSaved = QStringLiteral("2");   // the Editor saved the record lists
inline const QString kViewClosed = QStringLiteral("3");     // Editor, Notebook or Calmoro closed
inline const QString kSetSaved = QStringLiteral("4");       // Set saved
inline const QString kSetCancelled = QStringLiteral("5");   // Set cancelled
}  // namespace ediset

// True for a value that Tavrino still has to act on ("1", "2", "4", "5").
bool IsPendingChange(const QString& value);

// A closing view writes "3" only where no other value still waits to be read, so a save ("1",
// "2") or Set's answer ("4", "5") is never replaced by a mere close. True when it was written.
bool WriteViewClosed();
// The same "3", added to the other keys of a close.
void AddViewClosed(SettingsChanges& changes);

// Tavrino's reset after it read `seen`: "0" is written only while the key still holds `seen`, so a
// value another program wrote after the read is kept for Tavrino to read next. True when it was
// written.
bool ResetChangeSignal(const QString& seen);

}  // namespace common
