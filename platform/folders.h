// Folders made whole before anyone sees them under their name.
#pragma once
#include <QString>

namespace platform {

// Makes a new empty folder beside path, named path + infix + six random letters or digits, with
// the permissions a plain new folder gets; empty when none could be made.
QString MakeFolderBeside(const QString& path, const QString& infix);

// A hold on a folder while this process fills it: the kernel lets it go when the holder ends,
// however it ends, so another process tells a folder in the making from what a killed one left.
class FolderHold {
 public:
  FolderHold() = default;
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;
  ~FolderHold() { Release(); }

  // Takes the hold of the folder at path without waiting; false when another process holds it,
  // or the folder is no longer there under that name.
  bool Take(const QString& path);
  void Release();

 private:
  int fd_ = -1;
};

// MakeFolderBeside, the new folder held by hold from before anyone could take it for a leftover.
QString MakeHeldFolderBeside(const QString& path, const QString& infix, FolderHold& hold);

enum class RenameOutcome { Done, TargetExists, Failed };

// Renames from to to, never over an entry that is there already, not even an empty folder.
RenameOutcome RenameWithoutReplacing(const QString& from, const QString& to);

}  // namespace platform
