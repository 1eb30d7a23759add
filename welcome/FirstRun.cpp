/*
 * Writes the default settings on first run. This happens only when DIS reads exactly "?": the
 * common default table is turned into string pairs and stored with a single WriteIniAll call,
 * whose success picks between Written and NotWritten.
 */
#include "welcome/FirstRun.h"

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"

namespace welcome {

FirstRunOutcome WriteDefaultsOnFirstRun() {
  if (ReadIni("DIS") != QLatin1String("?")) return FirstRunOutcome::AlreadySetUp;
  QList<std::pair<QString, QString>> defaults;
  for (const auto& d : common::DefaultSettings())
    defaults.append({QString::fromUtf8(d.key), QString::fromUtf8(d.value)});
  return WriteIniAll(defaults) ? FirstRunOutcome::Written : FirstRunOutcome::NotWritten;
}

}  // namespace welcome
