// Folders made whole before anyone sees them under their name.
#pragma once
#include <QString>

namespace platform {

// Makes a new empty folder beside path, named path + infix + six random letters or digits, with
// the permissions a plain new folder gets; empty when none could be made.
QString MakeFolderBeside(const QString& path, const QString& infix);

enum class RenameOutcome { Done, TargetExists, Failed };

// Renames from to to, never over an entry that is there already, not even an empty folder.
RenameOutcome RenameWithoutReplacing(const QString& from, const QString& to);

}  // namespace platform
