// The rules of the export and import dialogs: the folder name, the copy of the snapshots, the
// exchange files a folder holds.
#include "editor/Exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/suitefile.h"

namespace editor {
namespace fs = std::filesystem;

namespace {

fs::path FsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

QString& StripForbiddenChars(QString& text, const QString& set) {
  for (QChar& c : text)
    if (set.contains(c)) c = ' ';
  return text;
}

QString ForbiddenNameChars() { return QStringLiteral("<,>,:,/,\\,|,?,*,") + QChar('"'); }

QString CleanFolderName(QString typed) { return StripForbiddenChars(typed, ForbiddenNameChars()).trimmed(); }

QString FolderNameRefusal(const QString& cleaned) {
  if (cleaned.isEmpty()) return QStringLiteral("Please enter a folder name");
  // "." and ".." name the chosen folder and its parent, never a new folder inside it.
  if (cleaned == "." || cleaned == "..")
    return "\"" + cleaned + "\" is not a name for a new folder. Please enter a folder name";
  for (QChar c : cleaned)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return QStringLiteral("The folder name holds characters that cannot be used. Please enter a folder name");
  return {};
}

QString ExportTarget(const QString& parent, const QString& name) {
  return parent.endsWith('/') ? parent + name : parent + '/' + name;
}

ExportResult ExportLists(const QString& target, const records::KindSet& ticked) {
  ExportResult result;
  const fs::path folder = FsPath(target);
  if (EntryExists(folder)) {
    result.status = ExportStatus::FolderExists;
    return result;
  }
  std::error_code ec;
  if (!fs::create_directory(folder, ec)) {
    // No error means something of that name appeared since the test above.
    result.status = ec ? ExportStatus::CreateFailed : ExportStatus::FolderExists;
    return result;
  }

  QStringList written;
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    if (!ticked[kind]) continue;
    const QString from = records::ListFilePath(kind, records::ListVariant::Snapshot);
    const QString to = records::ListFilePath(target, kind, records::ListVariant::Exchange);
    // The menu wrote every snapshot just before the dialog opened: one that is missing now would
    // leave the kind out of the export unnoticed.
    if (!EntryExists(FsPath(from))) {
      result.failed[kind] = true;
      continue;
    }
    // Written as the list files are, so an export cut short never leaves a short exchange file.
    const platform::SuiteFile snapshot = platform::ReadSuiteFile(from, platform::kListFileLimit);
    if (!snapshot.Read() || !records::WriteListFile(to, snapshot.bytes)) {
      result.failed[kind] = true;
      continue;
    }
    written << to;
  }
  if (!AnyKind(result.failed)) return result;

  for (const QString& file : written) fs::remove(FsPath(file), ec);
  fs::remove(folder, ec);
  result.status = ExportStatus::CopyFailed;
  return result;
}

QString ExportFailureText(const QString& target, const ExportResult& result) {
  switch (result.status) {
    case ExportStatus::Done:
      return {};
    case ExportStatus::FolderExists:
      return target + " already exists!";
    case ExportStatus::CreateFailed:
      return "The folder " + target + " could not be created!\nPlease select another folder.";
    case ExportStatus::CopyFailed:
      return "The records of " + KindList(result.failed) + " could not be copied into " + target +
             "!\nNothing was exported.";
  }
  return {};
}

records::KindSet ExchangeKindsIn(const QString& folder) {
  records::KindSet present{};
  for (int kind = 0; kind < records::kKindCount; ++kind)
    present[kind] = QFileInfo(records::ListFilePath(folder, kind, records::ListVariant::Exchange)).isFile();
  return present;
}

bool IsProgramFolder(const QString& path) {
  const QString program = platform::ProgramFolder();
  if (path == program) return true;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath();
}

QString ImportStartFolder(const QString& lastExport) {
  if (!lastExport.isEmpty() && QFileInfo(lastExport).isDir()) return lastExport;
  return QDir::homePath();
}

QString ExchangeKindName(int kind) {
  static const char* const names[records::kKindCount] = {
      "Everyday", "Monday",      "Tuesday",   "Wednesday",  "Thursday",   "Friday",
      "Saturday", "Sunday",      "Special day", "Each year", "Each month", "Each LastDay of month"};
  return kind >= 0 && kind < records::kKindCount ? QString(names[kind]) : QString();
}

QString KindList(const records::KindSet& kinds) {
  QStringList names;
  for (int kind = 0; kind < records::kKindCount; ++kind)
    if (kinds[kind]) names << "\"" + ExchangeKindName(kind) + "\"";
  return names.join(", ");
}

bool AnyKind(const records::KindSet& kinds) {
  return std::find(kinds.begin(), kinds.end(), true) != kinds.end();
}

QString UnreadRecordsList(const std::array<int, records::kKindCount>& unread, records::ListVariant variant) {
  const bool exchange = variant == records::ListVariant::Exchange;
  QStringList lines;
  for (int kind = 0; kind < records::kKindCount; ++kind)
    if (unread[kind] > 0)
      lines << QString("%1 %2 of %3 (\"%4\")")
                   .arg(unread[kind])
                   .arg(unread[kind] == 1 ? "record" : "records", records::ListFileName(kind, variant),
                        exchange ? ExchangeKindName(kind) : records::KindNames()[kind]);
  return lines.join('\n');
}

QString KindFilesList(const records::KindSet& kinds, records::ListVariant variant) {
  QStringList lines;
  for (int kind = 0; kind < records::kKindCount; ++kind)
    if (kinds[kind]) lines << records::ListFileName(kind, variant) + " (\"" + records::KindNames()[kind] + "\")";
  return lines.join('\n');
}

QString LeftOutRecords(const records::ImportPlan& plan) {
  QStringList lines;
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    const QString name = "\"" + ExchangeKindName(kind) + "\": ";
    if (plan.refused[kind] > 0)
      lines << name + QString("%1 %2 left out, as a list can hold at most %3 records")
                          .arg(plan.refused[kind])
                          .arg(plan.refused[kind] == 1 ? "record" : "records")
                          .arg(records::kMaxRowsPerKind);
    if (plan.nothingKept[kind])
      lines << name + "every record is dated before today and is left out, so the list stays as it is";
  }
  return lines.join('\n');
}

}  // namespace editor
