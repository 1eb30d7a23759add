#include "platform/inifile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <compare>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/filelock.h"
#include "platform/suitefile.h"

namespace platform {
namespace {

// One line of the file, without its line end.
QString LineText(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return DecodeText(line.toByteArray());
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

// A hash of a case-folded name, the same for its text and for its ASCII bytes.
constexpr quint32 kHashStart = 2166136261u;
quint32 HashStep(quint32 h, char16_t unit) { return (h ^ unit) * 16777619u; }
quint32 NameHash(const QString& folded) {
  quint32 h = kHashStart;
  for (QChar c : folded) h = HashStep(h, c.unicode());
  return h;
}
quint32 AsciiNameHash(QByteArrayView name) {
  quint32 h = kHashStart;
  for (char c : name) h = HashStep(h, char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
  return h;
}

// What a line is to the rules: a section's header, a key's line, another line with text, or a
// blank one, with the hash of the section's or the key's case-folded name. The name itself is made
// only when asked for (Name), since most lines are only counted.
struct LineRole {
  enum Kind { Blank, Section, Key, Other } kind = Blank;
  quint32 hash = 0;
  QByteArrayView ascii;  // the name's bytes on an ASCII line
  QString folded;        // the name on any other line
  QString Name() const { return ascii.data() ? QString::fromLatin1(ascii).toLower() : folded; }
};

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsTabOrSpace(char c) { return c == ' ' || c == '\t'; }

QByteArrayView TrimAscii(QByteArrayView v, bool (*blank)(char)) {
  while (!v.isEmpty() && blank(v.front())) v = v.sliced(1);
  while (!v.isEmpty() && blank(v.back())) v.chop(1);
  return v;
}

LineRole Named(LineRole::Kind kind, QByteArrayView ascii) {
  LineRole role{kind, AsciiNameHash(ascii), ascii.data() ? ascii : QByteArrayView("", 0), {}};
  return role;
}

LineRole Named(LineRole::Kind kind, const QString& name) {
  const QString folded = name.toCaseFolded();
  return {kind, NameHash(folded), {}, folded};
}

// Most lines are plain ASCII, whose role is read from the bytes without making a text of the line;
// any other line is decoded and read by the same rules as text.
LineRole RoleOf(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  const auto high = std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const qsizetype firstHigh = high - line.begin();
  if (firstHigh < line.size()) {
    // A key's line whose name and "=" are ASCII (the text after it, whatever it holds, does not
    // change what the line is): read from its bytes as well.
    const qsizetype eq = line.first(firstHigh).indexOf('=');
    if (eq >= 0) {
      qsizetype first = 0;
      while (IsAsciiSpace(line[first])) ++first;
      const qsizetype close = line.first(firstHigh).indexOf(']');
      if (line[first] == '[' && close > first)
        return Named(LineRole::Section, TrimAscii(line.sliced(first + 1, close - first - 1), IsAsciiSpace));
      if (line[first] != '[') {
        const QByteArrayView key = TrimAscii(line.first(eq), IsTabOrSpace);
        if (key.startsWith(';')) return {LineRole::Other};
        return Named(LineRole::Key, key);
      }
    }
    const QString text = DecodeText(line.toByteArray());
    if (text.trimmed().isEmpty()) return {};
    if (auto name = SectionName(text)) return Named(LineRole::Section, *name);
    if (auto kv = KeyLine(text)) return Named(LineRole::Key, kv->first);
    return {LineRole::Other};
  }
  const QByteArrayView trimmed = TrimAscii(line, IsAsciiSpace);
  if (trimmed.isEmpty()) return {};
  if (trimmed.front() == '[') {
    const qsizetype close = trimmed.indexOf(']');
    const QByteArrayView inside = close < 0 ? trimmed.sliced(1) : trimmed.sliced(1, close - 1);
    return Named(LineRole::Section, TrimAscii(inside, IsAsciiSpace));
  }
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return {LineRole::Other};
  const QByteArrayView key = TrimAscii(line.first(eq), IsTabOrSpace);
  if (key.startsWith(';')) return {LineRole::Other};
  return Named(LineRole::Key, key);
}

// Calls visit(start, end) for every line of bytes, its line end included, until visit says stop.
template <typename Visit>
void ForEachLine(const QByteArray& bytes, Visit visit) {
  for (qsizetype start = 0; start < bytes.size();) {
    const qsizetype nl = bytes.indexOf('\n', start);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    if (!visit(start, end)) return;
    start = end;
  }
}

// Where every value a read can find stands in the file's bytes: per section (its first appearance,
// as a write takes it), the first line of each key. Only the hash of a key's folded name and the
// place of its line are kept, so the index of a file of megabytes stays a fraction of its size; a
// read decodes the one line it needs.
class Index {
 public:
  void Build(const QByteArray& bytes) {
    sections_.clear();
    entries_.clear();
    qint32 current = -1;
    ForEachLine(bytes, [&](qsizetype start, qsizetype end) {
      const LineRole role = RoleOf(QByteArrayView(bytes).sliced(start, end - start));
      if (role.kind == LineRole::Section) {
        const QString name = role.Name();
        current = sections_.contains(name) ? -1 : qint32(sections_.size());
        if (current >= 0) sections_.insert(name, current);
      } else if (role.kind == LineRole::Key && current >= 0) {
        entries_.push_back({current, role.hash, quint32(start)});
      }
      return true;
    });
    std::sort(entries_.begin(), entries_.end());
    entries_.shrink_to_fit();
  }

  std::optional<QString> Value(const QByteArray& bytes, const QString& section, const QString& key) const {
    const auto id = sections_.constFind(section.toCaseFolded());
    if (id == sections_.cend()) return std::nullopt;
    const QString folded = key.toCaseFolded();
    const Entry from{*id, NameHash(folded), 0};
    for (auto at = std::lower_bound(entries_.begin(), entries_.end(), from);
         at != entries_.end() && at->section == from.section && at->hash == from.hash; ++at) {
      const qsizetype nl = bytes.indexOf('\n', at->start);
      const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
      const auto kv = KeyLine(LineText(QByteArrayView(bytes).sliced(at->start, end - at->start)));
      if (kv && kv->first.toCaseFolded() == folded) return kv->second;
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    qint32 section;
    quint32 hash;
    quint32 start;  // a settings file is read only up to 64 MB
    auto operator<=>(const Entry&) const = default;
  };
  QHash<QString, qint32> sections_;
  std::vector<Entry> entries_;
};

// The kernel's own clock, whatever clock the process is shown (a test's fixed time).
qint64 KernelNow() {
  timespec now {};
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A file changed within a second of being read could change again with the same times.
bool OldEnough(const FileIdentity& identity) { return KernelNow() - identity.changed >= 1000000000; }

// The last reading of a settings file. It answers a read while the file is the very one it was
// taken from: same file, size and times of change. A file changed moments ago (`trusted` false) may
// change again under the same times, so its bytes are read again and compared before the reading
// answers.
struct Reading {
  QString file;
  FileIdentity identity;
  QByteArray raw;    // the file's bytes
  QByteArray bytes;  // as the suite reads them (SuiteBytes); shares raw's where they are the same
  FileEncoding encoding = FileEncoding::Utf8;
  bool present = false;
  bool trusted = false;
  bool indexed = false;
  Index index;
};

std::mutex readingMutex;
Reading lastReading;

void Take(const QString& file, const SuiteFile& read, std::optional<FileEncoding> known = std::nullopt) {
  lastReading = {};
  lastReading.file = file;
  lastReading.identity = read.identity;
  if (!read.Read()) return;
  lastReading.present = true;
  lastReading.raw = read.bytes;
  lastReading.encoding = known ? *known : EncodingOf(read.bytes);
  lastReading.bytes = SuiteBytes(read.bytes, lastReading.encoding);
  lastReading.trusted = OldEnough(read.identity);
}

const Reading& ReadingOf(const QString& file) {
  const FileIdentity now = IdentityOf(file);
  const bool same = lastReading.file == file && lastReading.identity == now;
  if (!same || !lastReading.trusted) {
    const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
    if (same && lastReading.present && read.Read() && read.identity == now && read.bytes == lastReading.raw) {
      lastReading.trusted = OldEnough(now);
    } else {
      Take(file, read);
    }
  }
  if (lastReading.present && !lastReading.indexed) {
    lastReading.index.Build(lastReading.bytes);
    lastReading.indexed = true;
  }
  return lastReading;
}

// The writes of this process go one at a time: the folder's lock keeps other programs out, but a
// second descriptor of this process would wait for the lock this process holds.
std::mutex writeMutex;

// The file as a write starts from: its bytes as the suite reads them and the encoding it came in,
// which it keeps when it is written back.
struct IniBytes {
  QByteArray bytes;
  FileEncoding encoding = FileEncoding::Utf8;
  FileIdentity identity;
};

// Empty when the file is missing; nothing when it is there but cannot be read, since a file written
// from nothing would drop every other key. The encoding of bytes the last reading holds already is
// not worked out again, and that reading goes: the write replaces what it stands for.
std::optional<IniBytes> ReadForWrite(const QString& file) {
  const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
  if (read.state == SuiteFile::State::Missing) return IniBytes();
  if (!read.Read()) return std::nullopt;
  IniBytes ini;
  ini.identity = read.identity;
  {
    const std::lock_guard lock(readingMutex);
    if (lastReading.file == file && lastReading.present && lastReading.raw == read.bytes) {
      ini.encoding = lastReading.encoding;
      ini.bytes = lastReading.bytes;
    }
    if (lastReading.file == file) lastReading = {};
  }
  if (ini.bytes.isNull()) {
    ini.encoding = EncodingOf(read.bytes);
    ini.bytes = SuiteBytes(read.bytes, ini.encoding);
  }
  return ini;
}

QByteArray KeyLineBytes(const QString& key, const QString& value) {
  return EncodeText(key + "=" + LineValue(value)) + "\r\n";
}

// Puts each key's line where the system's writer would: in place of the key's first line in the
// first section of that name, else after the section's last line that is not blank, else in a new
// section at the end of the file. One pass finds the places; the lines are put in order, so a key
// named twice ends with its last value, and keys new to the section follow one another.
QByteArray PutLines(QByteArray bytes, const QString& section, const QList<std::pair<QString, QString>>& keys) {
  if (keys.isEmpty()) return bytes;
  if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append("\r\n");
  const QString wantedSection = section.toCaseFolded();
  const quint32 sectionHash = NameHash(wantedSection);
  QHash<QString, std::pair<qsizetype, qsizetype>> found;  // folded key: its line
  QSet<quint32> wantedHashes;
  for (const auto& kv : keys) {
    found.insert(kv.first.toCaseFolded(), {-1, -1});
    wantedHashes.insert(NameHash(kv.first.toCaseFolded()));
  }
  qsizetype insertAt = -1;  // after the section's last line that is not blank
  bool inside = false;
  ForEachLine(bytes, [&](qsizetype start, qsizetype end) {
    const LineRole role = RoleOf(QByteArrayView(bytes).sliced(start, end - start));
    if (role.kind == LineRole::Section) {
      if (inside) return false;  // the first matching section is the one the system uses
      inside = role.hash == sectionHash && role.Name() == wantedSection;
      if (inside) insertAt = end;
      return true;
    }
    if (!inside) return true;
    if (role.kind != LineRole::Blank) insertAt = end;
    if (role.kind == LineRole::Key && wantedHashes.contains(role.hash)) {
      const auto at = found.find(role.Name());
      if (at != found.end() && at->first < 0) *at = {start, end};
    }
    return true;
  });
  // Each key's new line: in place of a line of the file, or among the lines added.
  QHash<qsizetype, QByteArray> replaced;  // by the start of the line replaced
  QList<QByteArray> added;
  QHash<QString, qsizetype> addedAt;
  for (const auto& [key, value] : keys) {
    const QString folded = key.toCaseFolded();
    const QByteArray line = KeyLineBytes(key, value);
    if (const auto at = addedAt.constFind(folded); at != addedAt.cend()) {
      added[*at] = line;
    } else if (const auto span = found.value(folded); span.first >= 0) {
      replaced.insert(span.first, line);
    } else {
      addedAt.insert(folded, added.size());
      added.append(line);
    }
  }
  QByteArray header;
  if (insertAt < 0 && !added.isEmpty()) {
    insertAt = bytes.size();
    header = EncodeText("[" + section + "]") + "\r\n";
  }
  QByteArray out;
  qsizetype addedBytes = header.size();
  for (const QByteArray& line : added) addedBytes += line.size();
  out.reserve(bytes.size() + addedBytes + replaced.size() * 64);
  QList<qsizetype> starts = replaced.keys();
  std::sort(starts.begin(), starts.end());
  qsizetype from = 0;
  auto copyUpTo = [&](qsizetype to) {
    for (; !starts.isEmpty() && starts.front() < to; starts.removeFirst()) {
      const qsizetype start = starts.front();
      out.append(QByteArrayView(bytes).sliced(from, start - from));
      out.append(replaced.value(start));
      const qsizetype nl = bytes.indexOf('\n', start);
      from = nl < 0 ? bytes.size() : nl + 1;
    }
    out.append(QByteArrayView(bytes).sliced(from, to - from));
    from = to;
  };
  copyUpTo(insertAt < 0 ? bytes.size() : insertAt);
  out.append(header);
  for (const QByteArray& line : added) out.append(line);
  copyUpTo(bytes.size());
  return out;
}

// The start of a file that a reader would take for a byte-order mark.
bool StartsLikeAMark(const QByteArray& bytes) {
  return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Lines as a reader takes them back, each decoded on its own, in Windows-1252 where every character
// has a place there; nothing where one has not, or where a line would read back otherwise.
std::optional<QByteArray> Windows1252Lines(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  bool whole = true;
  ForEachLine(bytes, [&](qsizetype start, qsizetype end) {
    const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
    // Plain ASCII, and bytes that are no UTF-8 (read as Windows-1252), stay as they are.
    if (!IsUtf8(line) ||
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out.append(line);
      return true;
    }
    const QString text = QString::fromUtf8(line);
    const auto encoded = EncodeWindows1252(text);
    // Windows-1252 bytes of a line may happen to be valid UTF-8, which a reader takes as such.
    whole = encoded && DecodeText(*encoded) == text;
    if (whole) out.append(*encoded);
    return whole;
  });
  if (!whole || StartsLikeAMark(out)) return std::nullopt;
  return out;
}

// Every line in UTF-8, each decoded on its own as a reader takes it.
QByteArray Utf8Lines(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  ForEachLine(bytes, [&](qsizetype start, qsizetype end) {
    const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
    if (IsUtf8(line))
      out.append(line);
    else
      out.append(EncodeText(DecodeText(line.toByteArray())));
    return true;
  });
  return out;
}

// The suite's bytes of the file in the encoding it came in. A text that Windows-1252 cannot hold
// whole is written in UTF-8, this platform's code page, rather than lose a character.
QByteArray InEncoding(const QByteArray& bytes, FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::Utf8:
      return bytes;  // valid UTF-8 before, and every line added is UTF-8
    case FileEncoding::Utf8WithMark:  // only the mark told the encoding: a line may be Windows-1252
      return QByteArray("\xEF\xBB\xBF") + Utf8Lines(bytes);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
      return EncodeFile(QString::fromUtf8(bytes), encoding);
    case FileEncoding::Windows1252:
      if (auto lines = Windows1252Lines(bytes)) return *lines;
      return Utf8Lines(bytes);
  }
  return bytes;
}

// Replaces the file whole (written in place where no temporary file can be put beside it), under
// the folder lock. A file replaced by a rename is a new file no writer of the suite changes in place
// while its folder takes new files: what was written is the reading of it, with no second parse.
bool Store(const QString& file, const IniBytes& before, const QByteArray& bytes) {
  const QByteArray written = InEncoding(bytes, before.encoding);
  if (!ReplaceOrWriteInPlace(file, written)) return false;
  SuiteFile now;
  now.state = SuiteFile::State::Read;
  now.bytes = written;
  now.identity = IdentityOf(file);
  const std::lock_guard lock(readingMutex);
  Take(file, now);
  lastReading.trusted = now.identity.inode != before.identity.inode && now.identity.size == written.size();
  return true;
}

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
  const Reading& reading = ReadingOf(file);
  if (!reading.present) return std::nullopt;
  return reading.index.Value(reading.bytes, section, key);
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
  Index index;
  index.Build(ini->bytes);
  // Each change sees what the ones before it left; a key changed twice is written once.
  QList<std::pair<QString, QString>> values;
  for (const IniKeyChange& c : changes) {
    const auto before = std::find_if(values.begin(), values.end(),
                                     [&](const auto& v) { return v.first.compare(c.key, Qt::CaseInsensitive) == 0; });
    const std::optional<QString> now =
        before != values.end() ? std::optional(before->second) : index.Value(ini->bytes, section, c.key);
    const std::optional<QString> value = c.change(now);
    if (!value) continue;
    if (before != values.end())
      before->second = *value;
    else
      values.append({c.key, *value});
  }
  if (values.isEmpty()) return IniOutcome::Left;
  return Store(file, *ini, PutLines(ini->bytes, section, values)) ? IniOutcome::Stored : IniOutcome::Failed;
}

bool IniUnreadable(const QString& file) {
  const SuiteFile::State state = ReadSuiteFile(file, kSettingsFileLimit).state;
  return state != SuiteFile::State::Read && state != SuiteFile::State::Missing;
}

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
    changes.append({key, [value = value](const std::optional<QString>&) -> std::optional<QString> { return value; }});
  return changes.isEmpty() || IniUpdateAll(file, section, changes) == IniOutcome::Stored;
}

}  // namespace platform
