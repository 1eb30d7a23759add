#include "platform/inifile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/filelock.h"
#include "platform/suitefile.h"

namespace platform {
namespace {

// One line of the file, without its line end.
QString LineText(const QByteArray& line) {
  QByteArray bare = line;
  while (bare.endsWith('\n') || bare.endsWith('\r')) bare.chop(1);
  return DecodeText(bare);
}

std::optional<QString> SectionName(const QString& line) {
  QString t = line.trimmed();
  if (!t.startsWith('[')) return std::nullopt;
  int close = t.indexOf(']');
  return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

QString TrimBlanks(const QString& s) {
  int b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// One pair of single or double quotes around the whole value, which the reader takes off.
bool Enclosed(const QString& value) {
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// The value as its line holds it. A value the reader would trim (blanks or tabs at either end, or
// quotes of its own around it) stands in double quotes, which the reader takes off again, so every
// value reads back as it was written.
QString LineValue(const QString& value) {
  const bool blankAtEnd = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
  return blankAtEnd || Enclosed(value) ? QChar('"') + value + QChar('"') : value;
}

std::optional<std::pair<QString, QString>> KeyLine(const QString& line) {
  int eq = line.indexOf('=');
  if (eq < 0) return std::nullopt;
  QString key = TrimBlanks(line.left(eq));
  if (key.startsWith(';')) return std::nullopt;
  QString value = TrimBlanks(line.mid(eq + 1));
  if (Enclosed(value)) value = value.mid(1, value.size() - 2);
  return std::make_pair(key, value);
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QList<QByteArray> SplitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype nl = bytes.indexOf('\n', start);
    qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    lines.append(bytes.mid(start, end - start));
    start = end;
  }
  return lines;
}

// The file as a write works on it: its lines in the bytes the suite reads, and the encoding it
// came in, which it keeps when it is written back.
struct IniLines {
  QList<QByteArray> lines;
  FileEncoding encoding = FileEncoding::Utf8;
};

// The file as a write starts from: empty when it is missing, nothing when it is there but cannot be
// read, since a file written from nothing would drop every other key.
std::optional<IniLines> ReadForWrite(const QString& file) {
  const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
  if (read.Read()) return IniLines{SplitLines(SuiteBytes(read.bytes)), EncodingOf(read.bytes)};
  if (read.state == SuiteFile::State::Missing) return IniLines();
  return std::nullopt;
}

// Every value a read can find, taken from one reading of the file: per section (its first
// appearance, as Find takes it), each key's first value. Names are case-folded.
using Sections = QHash<QString, QHash<QString, QString>>;

Sections Parse(const QByteArray& fileBytes) {
  Sections sections;
  QHash<QString, QString>* current = nullptr;
  const QByteArray bytes = SuiteBytes(fileBytes);
  for (qsizetype start = 0; start < bytes.size();) {
    qsizetype nl = bytes.indexOf('\n', start);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    const QString text = LineText(bytes.sliced(start, end - start));
    start = end;
    if (auto name = SectionName(text)) {
      const QString folded = name->toCaseFolded();
      current = sections.contains(folded) ? nullptr : &sections[folded];
      continue;
    }
    if (!current) continue;
    if (auto kv = KeyLine(text)) {
      const QString key = kv->first.toCaseFolded();
      if (!current->contains(key)) current->insert(key, kv->second);
    }
  }
  return sections;
}

// The kernel's own clock, whatever clock the process is shown (a test's fixed time).
qint64 KernelNow() {
  timespec now {};
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The last reading of a settings file. It answers a read only while the file is the very one it
// was taken from, unchanged: same file, size and times of change. A file changed within a second
// of being read could change again with the same times, so its reading is not kept.
struct Reading {
  QString file;
  FileIdentity identity;
  Sections sections;
  bool kept = false;
};

std::mutex readingMutex;
Reading lastReading;

const Sections& SectionsOf(const QString& file) {
  const FileIdentity now = IdentityOf(file);
  if (lastReading.kept && lastReading.file == file && lastReading.identity == now) return lastReading.sections;
  const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
  lastReading = {file, read.identity, read.Read() ? Parse(read.bytes) : Sections(),
                 read.Read() && KernelNow() - read.identity.changed >= 1000000000};
  return lastReading.sections;
}

// Where a section and a key stand among the lines: -1 when absent.
struct Place {
  int section = -1;     // the section's header line
  int key = -1;         // the key's line
  int lastInSection = -1;  // the last non-blank line of the section
  std::optional<QString> value;
};

Place Find(const QList<QByteArray>& lines, const QString& section, const QString& key) {
  Place p;
  bool inside = false;
  for (int i = 0; i < lines.size(); ++i) {
    QString text = LineText(lines[i]);
    if (auto name = SectionName(text)) {
      if (inside) break;  // the first matching section is the one the system uses
      inside = SameName(*name, section);
      if (inside) p.section = p.lastInSection = i;
      continue;
    }
    if (!inside) continue;
    if (!text.trimmed().isEmpty()) p.lastInSection = i;
    auto kv = KeyLine(text);
    if (kv && p.key < 0 && SameName(kv->first, key)) {
      p.key = i;
      p.value = kv->second;
    }
  }
  return p;
}

QByteArray KeyLineBytes(const QString& key, const QString& value) {
  return EncodeText(key + "=" + LineValue(value)) + "\r\n";
}

// Puts the key's line where the system's writer would: in place, at the end of its section, or in
// a new section at the end of the file.
void PutLine(QList<QByteArray>& lines, const Place& p, const QString& section, const QString& key,
             const QString& value) {
  if (!lines.isEmpty() && !lines.back().endsWith('\n')) lines.back().append("\r\n");
  QByteArray line = KeyLineBytes(key, value);
  if (p.key >= 0) {
    lines[p.key] = line;
  } else if (p.section >= 0) {
    lines.insert(p.lastInSection + 1, line);
  } else {
    lines.append(EncodeText("[" + section + "]") + "\r\n");
    lines.append(line);
  }
}

// The lines as the readers take them, each decoded on its own.
QString Text(const QList<QByteArray>& lines) {
  QString text;
  for (const QByteArray& line : lines) text += DecodeText(line);
  return text;
}

// The file replaced whole, in the encoding it came in; where no temporary file can be put beside
// it, written in place. Called under the folder lock.
bool Store(const QString& file, const IniLines& ini) {
  const QString text = Text(ini.lines);
  QByteArray bytes = EncodeFile(text, ini.encoding);
  // Windows-1252 bytes of a line may happen to be valid UTF-8, which a reader takes as such.
  if (Text(SplitLines(SuiteBytes(bytes))) != text) bytes = EncodeFile(text, FileEncoding::Utf8);
  return ReplaceOrWriteInPlace(file, bytes);
}

// The writes of this process go one at a time: the folder's lock keeps other programs out, but a
// second descriptor of this process would wait for the lock this process holds.
std::mutex writeMutex;

}  // namespace

// The folder's lock as one holder (or a wait that found it kept) took it; every IniLock of the
// folder made while it lives shares it.
struct IniLock::State {
  QString folder;
  int fd = -1;
  bool busy = false;
  ~State() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
};

namespace {
std::mutex heldMutex;
std::weak_ptr<IniLock::State> held;
}  // namespace

IniLock::IniLock(const QString& file, std::chrono::milliseconds wait) {
  const QString folder = QFileInfo(file).absolutePath();
  {
    const std::lock_guard lock(heldMutex);
    if (auto state = held.lock(); state && state->folder == folder) {
      state_ = std::move(state);
      return;
    }
  }
  auto state = std::make_shared<State>();
  state->folder = folder;
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    const LockOutcome taken = WaitForLock(fd, wait);
    if (taken == LockOutcome::Held) state->fd = fd;
    state->busy = taken == LockOutcome::Busy;
  }
  const std::lock_guard lock(heldMutex);
  held = state;
  state_ = std::move(state);
}

IniLock::~IniLock() = default;

bool IniLock::Busy() const { return state_->busy; }

std::optional<QString> IniRead(const QString& file, const QString& section, const QString& key) {
  const std::lock_guard lock(readingMutex);
  const Sections& sections = SectionsOf(file);
  const auto inSection = sections.constFind(section.toCaseFolded());
  if (inSection == sections.cend()) return std::nullopt;
  const auto value = inSection->constFind(key.toCaseFolded());
  if (value == inSection->cend()) return std::nullopt;
  return *value;
}

IniOutcome IniUpdate(const QString& file, const QString& section, const QString& key, const IniChange& change) {
  return IniUpdateAll(file, section, {{key, change}});
}

IniOutcome IniUpdateAll(const QString& file, const QString& section, const QList<IniKeyChange>& changes) {
  const IniLock lock(file, LockWaitLimit());
  if (lock.Busy()) return IniOutcome::Busy;
  const std::lock_guard oneAtATime(writeMutex);
  auto ini = ReadForWrite(file);
  if (!ini) return IniOutcome::Failed;
  bool changed = false;
  for (const IniKeyChange& c : changes) {
    const Place p = Find(ini->lines, section, c.key);
    if (const std::optional<QString> value = c.change(p.value)) {
      PutLine(ini->lines, p, section, c.key, *value);
      changed = true;
    }
  }
  if (!changed) return IniOutcome::Left;
  return Store(file, *ini) ? IniOutcome::Stored : IniOutcome::Failed;
}

bool IniUnreadable(const QString& file) { return !ReadForWrite(file); }

QString IniProblem(const QString& file) {
  return SuiteFileReason(ReadSuiteFile(file, kSettingsFileLimit).state);
}

bool IniWritable(const QString& file) {
  // The effective rights decide, as for the write itself.
  const QString target = QFileInfo::exists(file) ? file : QFileInfo(file).absolutePath();
  return ::faccessat(AT_FDCWD, QFile::encodeName(target).constData(), W_OK, AT_EACCESS) == 0;
}

bool IniWrite(const QString& file, const QString& section, const QString& key, const QString& value) {
  return IniUpdate(file, section, key, [&](const std::optional<QString>&) { return value; }) == IniOutcome::Stored;
}

bool IniWriteMany(const QString& file, const QString& section,
                  const QList<std::pair<QString, QString>>& keysAndValues) {
  QList<IniKeyChange> changes;
  changes.reserve(keysAndValues.size());
  for (const auto& [key, value] : keysAndValues)
    changes.append({key, [value](const std::optional<QString>&) -> std::optional<QString> { return value; }});
  return changes.isEmpty() || IniUpdateAll(file, section, changes) == IniOutcome::Stored;
}

}  // namespace platform
