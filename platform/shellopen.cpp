/*
 * Turns a path or an address into a URL and hands it to the desktop.
 */
#include "platform/shellopen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

void OpenWithDesktop(const QString& fileOrAddress) {
  QUrl url = fileOrAddress.contains("://") ? QUrl(fileOrAddress) : QUrl::fromLocalFile(fileOrAddress);
  // A local file that is missing is not handed on.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return;
  QDesktopServices::openUrl(url);
}

}  // namespace platform
