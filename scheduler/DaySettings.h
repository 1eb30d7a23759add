// The settings that decide which records apply to a date, and when a change of them needs a reload.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

struct DaySettings {
  std::array<int, 3> weekend{};        // w1, w2, w3: weekday numbers, 0 = none
  QString dd0, dd1, mm0, mm1;          // dd(0), dd(1), mm(0), mm(1) as stored
  QStringList vacationFlags;           // chch split at ",": always six texts
};

// Reads the values from the settings file; a malformed weekend day or a chch with fewer than six
// flags falls back to that key's first-run default.
DaySettings ReadDaySettings();

// The weekend days compare as numbers ("07" is 7); the vacation days, months and flags as text.
bool SameDaySettings(const DaySettings& applied, const DaySettings& current);
