// The settings that choose a date's records: reading them, and when a change of them needs today's
// records loaded again.
#pragma once
#include "scheduler/DateRecords.h"

namespace scheduler {

// w1..w3, hidee, hidew, chch and the vacation days from the settings file; a malformed value takes
// its first-run default.
DateRules ReadDateRules();

}  // namespace scheduler

// The weekend days compare as numbers ("07" is 7); the vacation days, months and flags as text.
// The picked-day filters hidee and hidew never call for a reload.
bool SameDayChoice(const scheduler::DateRules& applied, const scheduler::DateRules& current);
