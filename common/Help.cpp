/*
 * ShellOpen hands a file, joined to its folder unless it is absolute or an address, to the
 * desktop; ShowHelp uses it for the help file.
 */
#include "common/Help.h"

#include <QDir>

#include "platform/paths.h"
#include "platform/shellopen.h"

namespace common {

void ShellOpen(const QString&, const QString& file, const QString&, const QString& folder, int) {
  // A name with "://" is an address and is never joined to a folder.
  const bool address = file.contains("://");
  platform::OpenWithDesktop(address || folder.isEmpty() ? file : QDir(folder).filePath(file));
}

void ShowHelp() { ShellOpen("Open", "Help.chm", "", platform::ProgramFolder() + "/", 1); }

}  // namespace common
