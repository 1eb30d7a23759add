// The change signal's writers that must never overwrite a value still waiting to be read.
#include "common/ChangeSignal.h"

#include "common/INIFunctions.h"

namespace common {

bool IsPendingChange(const QString& value) {
  return value == ediset::kSettingsSaved || value == ediset::kRecordsSaved || value == ediset::kSetSaved ||
         value == ediset::kSetCancelled;
}

bool WriteViewClosed() {
  SettingsChanges changes;
  AddViewClosed(changes);
  return changes.Write();
}

void AddViewClosed(SettingsChanges& changes) {
  changes.SetIf(ediset::kKey, [](const QString& current) { return !IsPendingChange(current); }, ediset::kViewClosed);
}

bool ResetChangeSignal(const QString& seen) {
  return WriteIniIf(ediset::kKey, [&seen](const QString& current) { return current == seen; }, ediset::kNothing);
}

}  // namespace common
