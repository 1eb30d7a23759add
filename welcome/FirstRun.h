// The first-run test and the writing of every default setting, without any window.
#pragma once

namespace welcome {

enum class FirstRunOutcome {
  AlreadySetUp,  // DIS holds anything but "?": nothing was written
  Written,       // all defaults stored, DIS = "1" first
  NotWritten,    // the settings file could not be written: the suite is still not set up
};

// Reads DIS from SettingsFile; when it reads exactly "?" writes the 92 defaults in table order as
// one replacement of the file, so a stop half-way never leaves a marked file with keys missing.
// Keys outside the table stay as they are.
FirstRunOutcome WriteDefaultsOnFirstRun();

}  // namespace welcome
