// Which file stands at a path: the same bytes under a new file tell apart from the old one.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The device, inode and modification time to the nanosecond of the entry at path (a link is not
// followed); empty when there is none.
QByteArray FileIdentity(const QString& path);

}  // namespace platform
