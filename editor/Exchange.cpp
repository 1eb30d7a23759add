// The rules of the export and import dialogs: the folder name, the copy of the snapshots, the
// exchange files a folder holds.
#include "editor/Exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/links.h"
#include "platform/paths.h"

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

namespace {

const QString kUnfinished = QStringLiteral(".unfinished-");

// In the program folder, while an export runs: a link to the folder it fills, so that the next start
// of an Editor finds what the export left if it is stopped.
const QString kExportNote = QStringLiteral("export.unfinished-");

std::function<void()>& BeforeRename() {
  static std::function<void()> hook;
  return hook;
}

// Removes the folder an export that was stopped left: named "<name>.unfinished-XXXXXX" and
// holding nothing but exchange files and their staged copies. One that an export of this or
// another Editor still fills is held by it, and stays: false then.
bool RemoveIfLeftOver(const QFileInfo& left) {
  static const QRegularExpression unfinished("\\.unfinished-[A-Za-z0-9]{6}$");
  if (left.isSymLink() || !left.isDir() || !unfinished.match(left.fileName()).hasMatch()) return true;
  platform::FolderHold hold;
  if (!hold.Take(left.filePath())) return !QFileInfo::exists(left.filePath());
  const QStringList files = QDir(left.filePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  static const QRegularExpression exchange("^list([0-9]|1[01])a\\.rdf(\\.staged-[A-Za-z0-9]+)?$");
  const bool exchangeOnly =
      std::all_of(files.begin(), files.end(), [](const QString& name) { return exchange.match(name).hasMatch(); });
  if (exchangeOnly) QDir(left.filePath()).removeRecursively();
  return true;
}

void RemoveUnfinishedExports(const QDir& parent) {
  const QDir::Filters folders = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
  for (const QFileInfo& left : parent.entryInfoList({"*" + kUnfinished + "??????"}, folders)) RemoveIfLeftOver(left);
}

void CopySnapshots(const QString& into, const records::KindSet& ticked, const Snapshots& snapshots,
                   ExportResult& result) {
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    if (!ticked[kind]) continue;
    // "Export Data" took a snapshot of every kind it could read: a kind without one would be left
    // out of the export unnoticed.
    if (!snapshots[kind] ||
        !records::WriteListFile(records::ListFilePath(into, kind, records::ListVariant::Exchange), *snapshots[kind]))
      result.failed[kind] = true;
  }
}

}  // namespace

// The folder is filled under a name of its own beside the target and takes the target's name only
// when whole, so an export stopped at any moment never leaves a half-made folder under the name the
// user chose; the next export into that folder removes what it left.
ExportResult ExportLists(const QString& target, const records::KindSet& ticked, const Snapshots& snapshots) {
  ExportResult result;
  if (EntryExists(FsPath(target))) {
    result.status = ExportStatus::FolderExists;
    return result;
  }
  RemoveKilledExports(platform::ProgramFolder());
  RemoveUnfinishedExports(QFileInfo(target).dir());
  platform::FolderHold hold;
  const QString building = platform::MakeHeldFolderBeside(target, kUnfinished, hold);
  if (building.isEmpty()) {
    result.status = ExportStatus::CreateFailed;
    return result;
  }
  struct Note {
    QString path;
    ~Note() {
      if (!path.isEmpty()) QFile::remove(path);
    }
  } note{platform::MakeLinkIn(platform::ProgramFolder(), kExportNote, building)};
  CopySnapshots(building, ticked, snapshots, result);
  if (AnyKind(result.failed)) {
    result.status = ExportStatus::CopyFailed;
  } else {
    if (BeforeRename()) BeforeRename()();
    switch (platform::RenameWithoutReplacing(building, target)) {
      case platform::RenameOutcome::Done:
        return result;
      case platform::RenameOutcome::TargetExists:  // something of that name appeared meanwhile
        result.status = ExportStatus::FolderExists;
        break;
      case platform::RenameOutcome::Failed:
        result.status = ExportStatus::CreateFailed;
        break;
    }
  }
  QDir(building).removeRecursively();
  return result;
}

void RemoveKilledExports(const QString& programFolder) {
  const QDir program(programFolder);
  const QDir::Filters links = QDir::AllEntries | QDir::System | QDir::Hidden;  // a link may lead nowhere
  for (const QFileInfo& note : program.entryInfoList({kExportNote + "??????"}, links)) {
    if (!note.isSymLink()) continue;
    // The note of an export that still fills its folder stays.
    if (RemoveIfLeftOver(QFileInfo(note.symLinkTarget()))) QFile::remove(note.filePath());
  }
}

void SetBeforeExportRename(std::function<void()> hook) { BeforeRename() = std::move(hook); }

Snapshots SnapshotsOf(const records::RecordStore& store) {
  Snapshots snapshots;
  for (int kind = 0; kind < records::kKindCount; ++kind) snapshots[kind] = store.Snapshot(kind);
  return snapshots;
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
