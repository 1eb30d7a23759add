// The one rule by which every program reads a file of the suite and decides whether a writer may
// put a new file in a name's place: only regular files, never more bytes than such a file holds.
#pragma once
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace platform {

// How much a file of each kind may hold before it is taken for something no program wrote. Each
// lies well above what the suite itself writes: a list file holds a kind's records, whose messages
// may run to millions of characters each.
constexpr qint64 kSettingsFileLimit = qint64(64) << 20;
constexpr qint64 kListFileLimit = qint64(1) << 30;
// Far more than any message a person keeps (a fired message is never cut); a stray file of
// gigabytes is not read.
constexpr qint64 kMessageFileLimit = qint64(64) << 20;
constexpr qint64 kSmallFileLimit = qint64(1) << 20;  // the journal, m.sent

// What stands under a name, as far as a reader or a writer needs to know.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  qint64 size = -1;
  qint64 modified = 0;  // nanoseconds
  qint64 changed = 0;   // nanoseconds
  bool operator==(const FileIdentity&) const = default;
};

struct SuiteFile {
  enum class State {
    Read,
    Missing,     // nothing under the name (or a link to nothing)
    NotRegular,  // a folder, a pipe, a device, a socket: never opened for reading, never replaced
    TooLarge,    // more than the kind of file holds
    Failed,      // there, but it could not be opened or read (errno said why)
  };
  State state = State::Missing;
  QByteArray bytes;
  FileIdentity identity;  // of the file read
  bool Read() const { return state == State::Read; }
};

// Reads the file whole. Symbolic links are followed; the file is opened without blocking and only
// a regular file is read, at most limit bytes of it, so a pipe or a device can neither hold the
// program nor fill its memory.
SuiteFile ReadSuiteFile(const QString& path, qint64 limit);

// What ReadSuiteFile would find under the name, told from its type and size alone: nothing is
// opened or read (Read for a regular file within the limit).
SuiteFile::State SuiteFileStateOf(const QString& path, qint64 limit);

// Why a file that is there was not read, in a sentence; empty where there is nothing to add.
QString SuiteFileReason(SuiteFile::State state);
// A sentence naming the file and why it was not read (empty when it was read or is missing).
QString SuiteFileProblem(const QString& path, SuiteFile::State state);

// What was wanted of a file that was refused.
enum class FileUse { Read, Write };

// Why the file at path could not be read or written, in the user's words, so that every program
// tells a refusal alike: the link that points nowhere, what stands there when it is not a plain
// file, the folder that takes no new file (for the program folder, with what the user can do), the
// missing permission; else the error the failed call left (0 when none is known). Told from what
// stands under the name now; empty when nothing can be said. Starts in lower case, to follow a
// colon.
QString RefusalCause(const QString& path, FileUse use, int error = 0);
// The same as a sentence of its own (capitalised, with its full stop), to stand on a line after the
// words that name the file; empty when nothing can be said.
QString RefusalSentence(const QString& path, FileUse use, int error = 0);
// Why no new file can be put in folder, in the same words; empty when one can.
QString FolderRefusal(const QString& folder);
// A cause as a sentence of its own; empty stays empty.
QString AsSentence(QString cause);

// The identity of what the path names now (links followed); nothing is opened.
FileIdentity IdentityOf(const QString& path);

// Whether a writer may put a new file in place of path (of the file its links lead to): nothing is
// there, or a regular file is. A folder, pipe, device or socket is never replaced; errno is then
// EINVAL.
bool MayReplace(const QString& path);

// Appends bytes to a file a program keeps for itself alone (m.sent): only to a regular file that is
// there under this one name, never through a link; false when it is not, or the bytes could not be
// written whole.
bool AppendToOwnFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
