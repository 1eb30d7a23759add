// Our own reader and writer of initialisation files, with the rules of the system's settings file.
#pragma once
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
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
  Failed,  // the file could not be read or written: it is as it was
  Busy,    // another program kept the writers' lock for the whole wait: the file is as it was
};

// The writers' lock of a settings file (an advisory lock of its folder), held for as long as this
// lives. While it lives, every write of this process to a file of that folder goes under it, at once:
// a write waits for the lock no second time, and gives up at once when another program kept it for
// the whole wait. So a close or a Save that waited once (on a thread of its own) writes without
// holding its window up again. A folder or file system that refuses the lock itself leaves the
// writes unlocked, as they always were.
class IniLock {
 public:
  IniLock(const QString& file, std::chrono::milliseconds wait);
  ~IniLock();
  IniLock(const IniLock&) = delete;
  IniLock& operator=(const IniLock&) = delete;
  bool Busy() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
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

// One key of a write of several: its change, as IniUpdate takes it.
struct IniKeyChange {
  QString key;
  IniChange change;
};

// The changes in one locked read-modify-write and one replacement of the file, in the given order,
// each seeing what the ones before it left. Stored when any key changed, Left when none did.
IniOutcome IniUpdateAll(const QString& file, const QString& section, const QList<IniKeyChange>& changes);

}  // namespace platform
