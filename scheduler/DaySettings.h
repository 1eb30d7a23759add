// When a change of the settings that choose a date's records needs today's records loaded again.
#pragma once
#include "scheduler/DateRecords.h"

// The weekend days compare as numbers ("07" is 7); the vacation days, months and flags as text.
// The picked-day filters hidee and hidew never call for a reload.
bool SameDayChoice(const scheduler::DateRules& applied, const scheduler::DateRules& current);
