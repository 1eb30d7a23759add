#include "platform/links.h"

#include <limits.h>
#include <unistd.h>

#include <QFile>

namespace platform {

QStringList LinkChain(const QString& path) {
  QStringList chain{path};
  for (int step = 0; step < 40; ++step) {
    char named[PATH_MAX];
    const QByteArray link = QFile::encodeName(chain.back());
    const ssize_t n = ::readlink(link.constData(), named, sizeof named);
    if (n <= 0 || n == ssize_t(sizeof named)) break;
    QByteArray next(named, n);
    const qsizetype slash = link.lastIndexOf('/');
    if (!next.startsWith('/') && slash >= 0) next.prepend(link.first(slash + 1));
    chain << QFile::decodeName(next);
  }
  return chain;
}

QString LinkTarget(const QString& path) { return LinkChain(path).back(); }

}  // namespace platform
