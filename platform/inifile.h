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
// blanks and without one pair of enclosing quotes. Reads take no lock. Only a regular file is read
// (a folder, a pipe or a device reads as missing). The file is read and indexed once for as long
// as it stays the same file of the same size and times of change, which every read checks first
// (a file changed within the last second is compared byte for byte instead); what this process
// wrote by replacing the file is taken as read.
std::optional<QString> IniRead(const QString& file, const QString& section, const QString& key);

// Given the key's current value (nothing when missing), returns the value to store, or nothing to
// leave the file as it is.
using IniChange = std::function<std::optional<QString>(const std::optional<QString>& current)>;

enum class IniOutcome {
  Stored,
  Left,    // the change asked for nothing: the file is as it was
  Failed,  // the file could not be read or written, or its lock stayed taken: it is as it was
};

// Read-modify-write under an advisory lock; the file is replaced through a temporary file renamed
// over it, so a crash or a concurrent writer never leaves a half file or drops another key. Where
// the folder refuses a temporary file, the file is written over in place, under the same lock.
// The file keeps its encoding (UTF-8, with or without a byte-order mark, UTF-16 with its mark, or
// Windows-1252 while that holds every character). A file that is there but cannot be read is left
// as it is.
IniOutcome IniUpdate(const QString& file, const QString& section, const QString& key, const IniChange& change);

// The file is there but cannot be read (every key then reads as missing).
bool IniUnreadable(const QString& file);
// Why the file that is there could not be read, in a sentence (empty when nothing is to be added).
QString IniProblem(const QString& file);

// A write could store something now: the file may be written, or it is missing and its folder
// takes a new file.
bool IniWritable(const QString& file);

// True when the value was stored. Every value reads back as it was written: one the reader would
// trim (blanks or tabs at either end, quotes around it) is stored in double quotes.
bool IniWrite(const QString& file, const QString& section, const QString& key, const QString& value);

// Stores many keys in one locked read-modify-write and one replacement of the file (or one write
// in place, see IniUpdate): a reader or a crash sees either none of them or all of them. Each key
// is placed as IniWrite would place it, one after the other in the given order. False when the file
// could not be written.
bool IniWriteMany(const QString& file, const QString& section,
                  const QList<std::pair<QString, QString>>& keysAndValues);

}  // namespace platform
