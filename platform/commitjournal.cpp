#include "platform/commitjournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/atomicfile.h"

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

}  // namespace

bool WriteJournal(const QString& journal, const CommitPlan& plan) {
  QByteArray text = kHeader + '\n';
  for (const auto& [staged, target] : plan.renames)
    text += "rename " + QFile::encodeName(staged) + ' ' + QFile::encodeName(target) + '\n';
  for (const QString& name : plan.removals) text += "remove " + QFile::encodeName(name) + '\n';
  text += kEnd + '\n';
  StagedFile file;
  if (!file.Stage(journal, text) || !file.Commit()) return false;
  SyncFolder(QFileInfo(journal).absolutePath());
  return true;
}

std::optional<CommitPlan> ReadJournal(const QString& journal, const OwnFileName& ours) {
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = file.read(1 << 20).split('\n');
  // The header, the entries, the end line and the empty text after the last line break.
  if (lines.size() < 3 || lines.front() != kHeader || lines[lines.size() - 2] != kEnd || !lines.back().isEmpty())
    return std::nullopt;
  CommitPlan plan;
  for (qsizetype i = 1; i < lines.size() - 2; ++i) {
    const QList<QByteArray> parts = lines[i].split(' ');
    if (parts.size() == 3 && parts[0] == "rename") {
      const QString staged = QFile::decodeName(parts[1]), target = QFile::decodeName(parts[2]);
      if (!PlainName(target) || !ours(target) || !StagedFile::IsStagedName(staged, target)) return std::nullopt;
      plan.renames.append({staged, target});
    } else if (parts.size() == 2 && parts[0] == "remove") {
      const QString name = QFile::decodeName(parts[1]);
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
    const QString from = Beside(journal, staged);
    // A staged file that is gone was renamed in before, by this commit or one finishing it.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(Beside(journal, target)).constData()) != 0 &&
        QFile::exists(from))
      return false;
  }
  for (const QString& name : plan.removals) {
    next();
    // A file that cannot be removed keeps what the commit wrote into it, if anything: the
    // commit still stands.
    QFile::remove(Beside(journal, name));
  }
  next();
  return QFile::remove(journal) || !QFile::exists(journal);
}

std::optional<QString> CommittedSource(const QString& journal, const CommitPlan& plan, const QString& target) {
  if (plan.removals.contains(target)) return QString();
  for (const auto& [staged, name] : plan.renames)
    if (name == target) {
      const QString path = Beside(journal, staged);
      if (QFile::exists(path)) return path;
    }
  return std::nullopt;
}

}  // namespace platform
