// Our own reader and writer of initialisation files, with the rules of the system's settings file.
#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// The value of key in section, or nothing when the file, the section or the key is missing.
// Names compare without case; the value is the text after the first "=", without surrounding
// blanks and without one pair of enclosing quotes. Reads take no lock.
std::optional<QString> IniRead(const QString& file, const QString& section, const QString& key);

// Given the key's current value (nothing when missing), returns the value to store, or nothing to
// leave the file as it is.
using IniChange = std::function<std::optional<QString>(const std::optional<QString>& current)>;

// Read-modify-write under an advisory lock; the file is replaced through a temporary file renamed
// over it, so a crash or a concurrent writer never leaves a half file or drops another key.
// Returns true when the value was stored, false when nothing changed or the file could not be written;
// a file that is there but cannot be read is left as it is.
bool IniUpdate(const QString& file, const QString& section, const QString& key, const IniChange& change);

// The file is there but cannot be read (every key then reads as missing).
bool IniUnreadable(const QString& file);

bool IniWrite(const QString& file, const QString& section, const QString& key, const QString& value);

// Stores many keys in one locked read-modify-write and one replacement of the file: a reader or a
// crash sees either none of them or all of them. Each key is placed as IniWrite would place it, one
// after the other in the given order. False when the file could not be written.
bool IniWriteMany(const QString& file, const QString& section,
                  const QList<std::pair<QString, QString>>& keysAndValues);

}  // namespace platform
