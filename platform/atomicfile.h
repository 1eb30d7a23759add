// Writing a file whole: a temporary file beside it, renamed over it, so no reader ever sees half.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// False when the file could not be written; the old file then stays as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// ReplaceFile, or where the folder refuses the temporary file (a shared install whose files alone
// the user may write) the existing file written over where it stands. False when neither could.
bool ReplaceOrWriteInPlace(const QString& path, const QByteArray& bytes);

// The file a write of path lands on: path itself or, where path is a symbolic link, the file it
// points to (through every link of a chain), whether that file exists yet or not. Written there, a
// link stays a link.
QString WrittenPath(const QString& path);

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
