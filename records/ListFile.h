// Record kinds and the list file container that every reader and the Editor's save share.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>

namespace records {

constexpr int kKindCount = 12;
enum Kind { Everyday = 0, Monday = 1, Sunday = 7, SpecialDay = 8, EachYear = 9, EachMonth = 10, LDOfMonth = 11 };

// The names the Editor's kind box shows, in kind order.
const std::array<QString, kKindCount>& KindNames();

// Which of the four files of a kind.
enum class ListVariant { Action, Reminder, Snapshot, Exchange };  // "", "r", "t", "a"

// "listN.rdf", "listNr.rdf", "listNt.rdf", "listNa.rdf".
QString ListFileName(int kind, ListVariant variant);
// The same inside the given folder (the program folder unless said otherwise).
QString ListFilePath(int kind, ListVariant variant);
QString ListFilePath(const QString& folder, int kind, ListVariant variant);

inline const QByteArray kSeparator = "*%*";
inline const QByteArray kLineEnd = "\r\n";

struct RawRecord {
  QString key;
  QString field;
  bool operator==(const RawRecord&) const = default;
};

// The splitting rule every reader follows: split at "*%*"; the pairs (E2r, E2r+1) for
// r < (m - 1) / 2 are the records; the last element (the final line end) is never read. A file
// from another editor, with a byte-order mark or in UTF-16, is read as the same file in UTF-8.
// *unpaired becomes 1 when the rule leaves more than blanks and line ends unread at the end
// (a field without its partner, or text after the last separator), else 0.
QList<RawRecord> SplitList(const QByteArray& bytes, int* unpaired = nullptr);

// Whether name is the file name of a list file of one of the twelve kinds.
bool IsListFileName(const QString& name);

// The journal of a save of the list files in folder, there only while the save renames its files in.
QString SaveJournalPath(const QString& folder);
// The file whose lock one save of the list files in folder holds at a time.
QString ListsLockPath(const QString& folder);

struct ListBytes {
  bool present = false;  // false for a missing file
  QByteArray bytes;
};
// The bytes of a list file as the last save leaves it: while the journal of a save cut short is
// there, a file that save replaces is read from its staged copy, and one it removes is missing.
// Nothing when the file is there but cannot be read.
std::optional<ListBytes> ReadListBytes(const QString& path);

// The list files of the given variants in folder that no reader takes and no save replaces (a
// folder, a pipe, a device, a file far larger than any list), each in a sentence naming it.
QStringList ListFileProblems(const QString& folder, std::initializer_list<ListVariant> variants);
// What keeps a save of the lists from putting its files in folder: the action and reminder list
// files ListFileProblems names, and a journal's name that holds no regular file.
QStringList SaveFileProblems(const QString& folder);

// Why the list files of the given variants in folder cannot be written, in sentences: once for
// the folder when it takes no new file, else one per file naming it. Empty when nothing is seen
// in the way.
QStringList ListFileRefusals(const QString& folder, std::initializer_list<ListVariant> variants);

// Why the list file at path could not be read, in a few words; empty when nothing is seen.
QString ListFileReadRefusal(const QString& path);

// The whole file split as ReadListBytes reads it; a missing or unreadable file is an empty list.
QList<RawRecord> ReadListFile(const QString& path);

// Readers of action files, snapshots and exchange files keep only records whose field starts "shm".
QList<RawRecord> OnlyShownMessages(QList<RawRecord> records);

// Every key and field followed by "*%*", then CR LF; no records gives "*%*" CR LF.
QByteArray JoinList(const QList<RawRecord>& records);

// Writes the file whole through a staged file renamed over it; false when it could not.
bool WriteListFile(const QString& path, const QByteArray& bytes);

}  // namespace records
