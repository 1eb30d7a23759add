/*
 * Switches the platform autostart entry: switching off removes it without a word, and switching on
 * writes one that starts folder/name. A failed stage is reported with its error code in a message
 * box, while Ok shows nothing.
 */
#include "common/mStartUp.h"

#include "platform/autostart.h"
#include "platform/msgbox.h"

namespace common {

bool IsRunAtStartup(const QString& name) { return platform::AutostartEntryExists(name); }

void SetRunAtStartup(const QString& name, const QString& folder, bool on) {
  if (!on) {
    platform::RemoveAutostartEntry(name);
    return;
  }
  const platform::AutostartResult result = platform::WriteAutostartEntry(name, folder + "/" + name);
  switch (result.stage) {
    case platform::AutostartResult::Ok:
      break;
    case platform::AutostartResult::OpeningFolder:
      platform::MsgBox("Error " + QString::number(result.code) + " opening key\r\n");
      break;
    case platform::AutostartResult::WritingEntry:
      platform::MsgBox("Error " + QString::number(result.code) + " setting key\r\n");
      break;
  }
}

}  // namespace common
