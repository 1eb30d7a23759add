// The user's folder for what lives only while programs run: $XDG_RUNTIME_DIR, else the temp folder.
#pragma once
#include <QString>

namespace platform {

QString RuntimeFolder();

// A folder of this name in the runtime folder that only this user can enter, made when missing;
// empty when there is none to be had (the name is taken by another user or is not a folder: in a
// shared temp folder nothing of another's is ever used).
QString PrivateRuntimeFolder(const QString& name);

}  // namespace platform
