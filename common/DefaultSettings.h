// The first-run default of every settings key: what Halvane writes, and what every reader falls back
// to when a key is missing or malformed.
#pragma once
#include <QString>
#include <span>
#include <utility>

namespace common {

struct DefaultSetting {
  const char* key;
  const char* value;
};

// The 92 keys in the order Halvane writes them, DIS first.
std::span<const DefaultSetting> DefaultSettings();

// The key's first-run default, "" for a key outside the table.
QString DefaultOf(const QString& key);

}  // namespace common
