/*
 * Follows symbolic links one readlink at a time, so the chain's last entry is the final target,
 * and makes a link under a fresh random name, retrying only while the name is taken.
 */
#include "platform/links.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>

namespace platform {

QStringList LinkChain(const QString& path) {
  QStringList chain{path};
  for (int step = 0; step < 40; ++step) {
    char named[PATH_MAX];
    const QByteArray link = QFile::encodeName(chain.back());
    const ssize_t n = ::readlink(link.constData(), named, sizeof named);
    // A reply that fills the whole buffer may have been cut short, so it ends the chain.
    if (n <= 0 || n == ssize_t(sizeof named)) break;
    QByteArray next(named, n);
    const qsizetype slash = link.lastIndexOf('/');
    // A relative name is joined to the link's own folder: "a/b" naming "c" gives "a/c".
    if (!next.startsWith('/') && slash >= 0) next.prepend(link.first(slash + 1));
    chain << QFile::decodeName(next);
  }
  return chain;
}

QString LinkTarget(const QString& path) { return LinkChain(path).back(); }

QString MakeLinkIn(const QString& folder, const QString& prefix, const QString& target) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const QByteArray to = QFile::encodeName(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString name = folder + "/" + prefix;
    for (int i = 0; i < 6; ++i) name += QChar(kLetters[QRandomGenerator::global()->bounded(62)]);
    if (::symlink(to.constData(), QFile::encodeName(name).constData()) == 0) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace platform
