// Writing a file whole: a temporary file beside it, renamed over it, so no reader ever sees half.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// False when the file could not be written; the old file then stays as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
