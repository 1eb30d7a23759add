/*
 * Builds, checks and removes an XDG autostart entry for a program, kept in the autostart folder
 * under XDG_CONFIG_HOME or ~/.config. WriteAutostartEntry creates that folder, writes a minimal
 * desktop entry whose Exec line holds the quoted program path, and reports the failing stage with
 * its errno.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/atomicfile.h"

namespace platform {
namespace {
QString AutostartFolder() {
  // An empty XDG_CONFIG_HOME counts as unset.
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + "/.config";
  return config + "/autostart";
}

// Exec= takes the path in double quotes, with the characters the desktop-entry rules reserve escaped.
QString QuotedExec(const QString& path) {
  QString escaped;
  for (QChar c : path) {
    // The backslash added for these characters is doubled again below. For example, a\b becomes
    // a\\b here and a\\\\b after the replace.
    if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
    escaped += c;
  }
  escaped.replace("\\", "\\\\");  // the value itself is a string with backslash escapes
  // A single % would start a field code in Exec.
  escaped.replace("%", "%%");
  return "\"" + escaped + "\"";
}
}  // namespace

QString AutostartEntryPath(const QString& name) { return AutostartFolder() + "/" + name + ".desktop"; }

bool AutostartEntryExists(const QString& name) { return QFile::exists(AutostartEntryPath(name)); }

AutostartResult WriteAutostartEntry(const QString& name, const QString& programPath) {
  std::error_code ec;
  std::filesystem::create_directories(QFile::encodeName(AutostartFolder()).constData(), ec);
  if (ec) return {AutostartResult::OpeningFolder, ec.value()};
  const QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                           "\nExec=" + QuotedExec(programPath).toUtf8() + "\n";
  // errno is cleared first, so a failure that sets none is reported as EIO rather than as an older
  // error.
  errno = 0;
  if (!ReplaceOrWriteInPlace(AutostartEntryPath(name), entry))
    return {AutostartResult::WritingEntry, errno ? errno : EIO};
  return {};
}

void RemoveAutostartEntry(const QString& name) { QFile::remove(AutostartEntryPath(name)); }

}  // namespace platform
