#include "platform/commitjournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/atomicfile.h"
#include "platform/links.h"
#include "platform/suitefile.h"

namespace platform {
namespace {

const QByteArray kHeader = "commit journal 1";
const QByteArray kEnd = "end";

QString Beside(const QString& journal, const QString& name) { return QFileInfo(journal).dir().filePath(name); }

// A rename is durable only once its folder is; the journal must be before the first rename.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool PlainName(const QString& name) { return !name.isEmpty() && !name.contains('/') && name != "." && name != ".."; }

// Where the staged file of an entry lies.
QString StagedPath(const QString& journal, const QString& staged) {
  return QDir::isAbsolutePath(staged) ? staged : Beside(journal, staged);
}

// The file a commit writes for target: where the target's link points, if it is one.
QString WrittenTarget(const QString& journal, const QString& target) { return LinkTarget(Beside(journal, target)); }

// Whether staged is what a commit stages for target: beside the file it writes, named after it.
bool StagedFor(const QString& journal, const QString& staged, const QString& target) {
  const QFileInfo written(WrittenTarget(journal, target)), file(StagedPath(journal, staged));
  return QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(written.absolutePath()) &&
         StagedFile::IsStagedName(file.fileName(), written.fileName());
}

// Entries are single words: a folder's blanks and other bytes are written as %XX.
QByteArray Word(const QString& entry) { return QFile::encodeName(entry).toPercentEncoding("/"); }
QString Entry(const QByteArray& word) { return QFile::decodeName(QByteArray::fromPercentEncoding(word)); }

}  // namespace

QString StagedEntry(const QString& journal, const QString& stagedPath) {
  const QFileInfo file(stagedPath);
  return file.absolutePath() == QFileInfo(journal).absolutePath() ? file.fileName() : file.absoluteFilePath();
}

bool WriteJournal(const QString& journal, const CommitPlan& plan) {
  QByteArray text = kHeader + '\n';
  for (const auto& [staged, target] : plan.renames)
    text += "rename " + Word(staged) + ' ' + Word(target) + '\n';
  for (const QString& name : plan.removals) text += "remove " + Word(name) + '\n';
  text += kEnd + '\n';
  StagedFile file;
  if (!file.Stage(journal, text) || !file.Commit()) return false;
  SyncFolder(QFileInfo(journal).absolutePath());
  return true;
}

std::optional<CommitPlan> ReadJournal(const QString& journal, const OwnFileName& ours) {
  const SuiteFile file = ReadSuiteFile(journal, kSmallFileLimit);
  if (!file.Read()) return std::nullopt;
  const QList<QByteArray> lines = file.bytes.split('\n');
  // The header, the entries, the end line and the empty text after the last line break.
  if (lines.size() < 3 || lines.front() != kHeader || lines[lines.size() - 2] != kEnd || !lines.back().isEmpty())
    return std::nullopt;
  CommitPlan plan;
  for (qsizetype i = 1; i < lines.size() - 2; ++i) {
    const QList<QByteArray> parts = lines[i].split(' ');
    if (parts.size() == 3 && parts[0] == "rename") {
      const QString staged = Entry(parts[1]), target = Entry(parts[2]);
      if (!PlainName(target) || !ours(target) || !StagedFor(journal, staged, target)) return std::nullopt;
      plan.renames.append({staged, target});
    } else if (parts.size() == 2 && parts[0] == "remove") {
      const QString name = Entry(parts[1]);
      if (!PlainName(name) || !ours(name)) return std::nullopt;
      plan.removals.append(name);
    } else {
      return std::nullopt;
    }
  }
  return plan;
}

bool FinishJournal(const QString& journal, const CommitPlan& plan, const std::function<void(int)>& step) {
  int n = 0;
  auto next = [&] {
    if (step) step(n);
    ++n;
  };
  for (const auto& [staged, target] : plan.renames) {
    next();
    const QString from = StagedPath(journal, staged);
    // A staged file that is gone was put in place before, by this commit or one finishing it: only
    // one commit of the folder runs at a time.
    if (!CommitStaged(from, WrittenTarget(journal, target)) && QFile::exists(from)) return false;
  }
  for (const QString& name : plan.removals) {
    next();
    // A file that cannot be removed keeps what the commit wrote into it, if anything: the
    // commit still stands. A link stays, as for a write.
    QFile::remove(WrittenTarget(journal, name));
  }
  return true;
}

bool EndJournal(const QString& journal) {
  // A pipe, a device or a folder under the journal's name, or a link to one, is no journal of ours.
  if (SuiteFileStateOf(journal, kSmallFileLimit) == SuiteFile::State::NotRegular) return false;
  return QFile::remove(journal) || !QFile::exists(journal);
}

std::optional<QString> CommittedSource(const QString& journal, const CommitPlan& plan, const QString& target) {
  if (plan.removals.contains(target)) return QString();
  for (const auto& [staged, name] : plan.renames)
    if (name == target) {
      const QString path = StagedPath(journal, staged);
      if (QFile::exists(path)) return path;
    }
  return std::nullopt;
}

}  // namespace platform
