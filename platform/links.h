// Files kept elsewhere through symbolic links: where a name finally leads.
#pragma once
#include <QStringList>

namespace platform {

// The path, then the file each symbolic link on the way names, in order: the last entry is no link
// (or is missing). A relative link is taken from the folder of the link. A loop of links ends the
// chain after 40 steps, as the kernel gives up there too.
QStringList LinkChain(const QString& path);

// The file the path finally names: a write there keeps every link on the way.
QString LinkTarget(const QString& path);

// Makes a symbolic link to target in folder, named prefix + six random letters or digits: a note
// that is whole the moment it is there. Empty when none could be made.
QString MakeLinkIn(const QString& folder, const QString& prefix, const QString& target);

}  // namespace platform
