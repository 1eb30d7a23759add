// Writing a file whole or not at all: a new file beside it, renamed over it, so no reader ever sees
// half and a full disk never costs the old file. Every writer here refuses (false, errno EINVAL) a
// name that holds a folder, a pipe or a device (platform::MayReplace): only regular files are
// ever replaced.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The content is written in full to a new file beside the file and synced, and only then renamed
// over it. A symbolic link is followed: the file it names is replaced, and the link stays. False
// when the file could not be written, errno then saying why; the old file stays as it was, byte for
// byte.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// ReplaceFile, or the existing file written over where it stands: where the folder refuses the new
// file (a shared install whose files alone the user may write), and where the file has more names
// than one (hard links), which a rename would part from it. Where the writers of the file share a
// lock, the caller holds it. False when it could not be written (errno says why); the old file then
// stays as it was.
bool ReplaceOrWriteInPlace(const QString& path, const QByteArray& bytes);

// A file a program keeps for itself alone (m.sent) replaced under its own name: never through a
// symbolic link and never written over where it stands, so no other file (one a link names, or the
// other names of a hard-linked file) is ever written. False (errno EINVAL) when the name is a link
// or holds no regular file, or when it could not be written; the old file then stays as it was.
bool ReplaceOwnFile(const QString& path, const QByteArray& bytes);

// Puts a staged file in place of target: renamed over it or, where the target has a second hard
// link that a rename would part from it, copied over it in place and then removed. False when
// neither could be done; the target then holds what it held.
bool CommitStaged(const QString& staged, const QString& target);

// A file written in two steps, so that several files can be replaced together: Stage writes the
// new content to disk beside the file (beside the file a symbolic link points to), as
// "<name>.staged-XXXXXX", and only Commit puts it in the file's place. A staged file that is
// neither committed, discarded nor released is discarded when the object goes.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  ~StagedFile();

  // False when the content could not be written in full; nothing is staged then.
  bool Stage(const QString& path, const QByteArray& bytes);
  // Renames the staged content over the file; false when it could not (the old file stays).
  bool Commit();
  void Discard();
  // The staged content stays on disk when the object goes: a journal names it now (commitjournal).
  void Release();

  const QString& Path() const { return path_; }
  const QString& StagedPath() const { return staged_; }

  // Whether name is what Stage calls the staged file of target (both file names, no folder).
  static bool IsStagedName(const QString& name, const QString& target);

 private:
  QString path_;
  QString target_;
  QString staged_;
};

// The staged files in folder of the targets `ours` accepts by file name: left by commits that were
// stopped, unless a commit runs now. Names of another form are never among them.
QStringList StagedLeftovers(const QString& folder, const std::function<bool(const QString& target)>& ours);

}  // namespace platform
