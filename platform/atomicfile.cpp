#include "platform/atomicfile.h"

#include <QSaveFile>

namespace platform {

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace platform
