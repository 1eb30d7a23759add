#include "platform/inifile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>
#include <map>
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
  bool high = false;     // the line holds a byte above ASCII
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

// The role of a line with a byte above ASCII, the first at firstHigh.
LineRole HighRoleOf(QByteArrayView line, qsizetype firstHigh) {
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

// Most lines are plain ASCII, whose role is read from the bytes without making a text of the line;
// any other line is decoded and read by the same rules as text.
LineRole RoleOf(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  const auto high = std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const qsizetype firstHigh = high - line.begin();
  if (firstHigh < line.size()) {
    LineRole role = HighRoleOf(line, firstHigh);
    role.high = true;
    return role;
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

// What a write changed in a file's bytes, each change by its place in the bytes before: lines put in
// place of others (and a line end given to a last line that had none), and one run of lines put in.
struct Splice {
  struct Edit {
    qsizetype from, to;  // the bytes before that were replaced
    qsizetype length;    // of what replaced them: whole lines
  };
  std::vector<Edit> edits;  // in the order of the bytes
  qsizetype insertAt = 0;   // where the run was put in
  qsizetype inserted = 0;   // its length
};

// Where every value a read can find stands in the file's bytes: per section (its first appearance,
// as a write takes it), the first line of each key and where a key new to it goes. Only the hash of
// a key's folded name (with its section's number mixed in) and the place of its line are kept,
// chained by hash, so the index of a file of megabytes stays a fraction of its size and is built in
// one pass without sorting; a read decodes the one line it needs.
class Index {
 public:
  // encoding: the file's, to note whether a line is in another one (see Foreign).
  void Build(const QByteArray& bytes, FileEncoding encoding) {
    sections_.clear();
    tails_.clear();
    entries_.clear();
    foreign_ = false;
    checkAs_ = encoding;
    // Room for a key on every line, so that the entries are never moved while they are gathered.
    entries_.reserve(std::count(bytes.begin(), bytes.end(), '\n') + 1);
    qint32 current = -1;
    ForEachLine(bytes, [&](qsizetype start, qsizetype end) {
      Add(QByteArrayView(bytes).sliced(start, end - start), start, current);
      return true;
    });
    if (entries_.capacity() > entries_.size() + entries_.size() / 4) entries_.shrink_to_fit();
    Rechain();
  }

  // Becomes the index of the bytes a write made from the ones it is of (in the same encoding), with
  // no second reading of the file: what stands after a change moves by the change's length, and the
  // run put in is read as Build reads it. False where a line put in place of another holds a line
  // break of its own, which only a new Build takes right.
  bool Follow(const Splice& splice, const QString& section, const QByteArray& bytes) {
    // How far what stood at each place has moved, after each change.
    std::vector<std::pair<qsizetype, qsizetype>> moved;  // the end of a change: what follows it moved by
    qsizetype by = 0;
    for (const Splice::Edit& e : splice.edits) {
      const qsizetype at = e.from + by;
      if (e.length <= 0 || at + e.length > bytes.size() || bytes.indexOf('\n', at) != at + e.length - 1) return false;
      by += e.length - (e.to - e.from);
      moved.push_back({e.to, by});
    }
    // A line starting at the run's place follows the run; a section's end there is before it.
    const auto place = [&](qsizetype p, bool lineEnd) {
      const auto after = std::upper_bound(moved.begin(), moved.end(), std::pair(p, std::numeric_limits<qsizetype>::max()));
      qsizetype now = p + (after == moved.begin() ? 0 : std::prev(after)->second);
      if (splice.inserted > 0 && (lineEnd ? splice.insertAt < p : splice.insertAt <= p)) now += splice.inserted;
      return now;
    };
    for (Entry& e : entries_) e.start = quint32(place(e.start, false));
    for (qsizetype& t : tails_) t = place(t, true);
    if (splice.inserted > 0) {
      const qsizetype from = place(splice.insertAt, true);
      if (from + splice.inserted > bytes.size()) return false;
      const auto id = sections_.constFind(section.toCaseFolded());
      qint32 current = id == sections_.cend() ? -1 : *id;
      const quint32 before = quint32(entries_.size());
      const QByteArrayView run = QByteArrayView(bytes).sliced(from, splice.inserted);
      for (qsizetype start = 0; start < run.size();) {
        const qsizetype nl = run.indexOf('\n', start);
        const qsizetype end = nl < 0 ? run.size() : nl + 1;
        Add(run.sliced(start, end - start), from + start, current);
        start = end;
      }
      if (heads_.empty() || entries_.size() > 2 * heads_.size()) {
        Rechain();
      } else {
        for (quint32 i = quint32(entries_.size()); i-- > before;) Chain(i);
      }
    }
    return true;
  }

  // The start of the first line of key in the section.
  std::optional<qsizetype> LineOf(const QByteArray& bytes, const QString& section, const QString& key) const {
    const auto id = sections_.constFind(section.toCaseFolded());
    if (id == sections_.cend() || heads_.empty()) return std::nullopt;
    const QString folded = key.toCaseFolded();
    const quint32 wanted = Mixed(*id, NameHash(folded));
    for (quint32 i = heads_[Bucket(wanted)]; i != kNone; i = entries_[i].next) {
      const Entry& e = entries_[i];
      if (e.hash != wanted) continue;
      const auto kv = KeyLine(LineText(LineAt(bytes, e.start)));
      if (kv && kv->first.toCaseFolded() == folded) return e.start;
    }
    return std::nullopt;
  }

  std::optional<QString> Value(const QByteArray& bytes, const QString& section, const QString& key) const {
    const auto start = LineOf(bytes, section, key);
    if (!start) return std::nullopt;
    return KeyLine(LineText(LineAt(bytes, *start)))->second;
  }

  // Where a key new to the section goes: after its last line that is not blank (its header's line
  // at least); nothing when the file has no such section.
  std::optional<qsizetype> Tail(const QString& section) const {
    const auto id = sections_.constFind(section.toCaseFolded());
    if (id == sections_.cend()) return std::nullopt;
    return tails_[*id];
  }

  // Some line is not in the file's encoding: a line of UTF-8 in a Windows-1252 file, or one that is
  // no UTF-8 after a UTF-8 mark. A write then brings the whole file to one encoding.
  bool Foreign() const { return foreign_; }

 private:
  static constexpr quint32 kNone = ~quint32(0);
  struct Entry {
    quint32 hash;   // of the key's folded name, its section's number mixed in (see Mixed)
    quint32 start;  // a settings file is read only up to 64 MB
    quint32 next;   // the next entry of the same bucket, later in the file
  };
  // The section's number is mixed in by an odd multiple, a one-to-one step: one name in two
  // sections never gives one value, so a name found is found in its own section.
  static quint32 Mixed(qint32 section, quint32 hash) { return hash ^ (quint32(section) * 0x9E3779B1u); }
  quint32 Bucket(quint32 mixed) const {
    const quint32 h = mixed * 0x85EBCA6Bu;
    return (h ^ (h >> 15)) & quint32(heads_.size() - 1);
  }
  // Chained from the last line to the first, so that each chain runs in the file's order.
  void Rechain() {
    quint32 buckets = 1;
    while (buckets * 2 < entries_.size()) buckets <<= 1;
    heads_.assign(buckets, kNone);
    for (quint32 i = quint32(entries_.size()); i-- > 0;) Chain(i);
  }
  void Chain(quint32 i) {
    quint32& head = heads_[Bucket(entries_[i].hash)];
    entries_[i].next = head;
    head = i;
  }
  // One line as Build reads it, in the section read last (-1: none, or not its first appearance).
  void Add(QByteArrayView line, qsizetype start, qint32& current) {
    const qsizetype end = start + line.size();
    const LineRole role = RoleOf(line);
    if (role.high && !foreign_ &&
        (checkAs_ == FileEncoding::Windows1252 || checkAs_ == FileEncoding::Utf8WithMark))
      foreign_ = IsUtf8(line) == (checkAs_ == FileEncoding::Windows1252);
    if (role.kind == LineRole::Section) {
      const QString name = role.Name();
      current = sections_.contains(name) ? -1 : qint32(sections_.size());
      if (current < 0) return;
      sections_.insert(name, current);
      tails_.push_back(end);
    } else if (role.kind != LineRole::Blank && current >= 0) {
      tails_[current] = end;
      if (role.kind == LineRole::Key) entries_.push_back({Mixed(current, role.hash), quint32(start), kNone});
    }
  }
  static QByteArrayView LineAt(const QByteArray& bytes, qsizetype start) {
    const qsizetype nl = bytes.indexOf('\n', start);
    return QByteArrayView(bytes).sliced(start, (nl < 0 ? bytes.size() : nl + 1) - start);
  }
  QHash<QString, qint32> sections_;
  std::vector<qsizetype> tails_;
  std::vector<Entry> entries_;
  std::vector<quint32> heads_;
  FileEncoding checkAs_ = FileEncoding::Utf8;
  bool foreign_ = false;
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

void Indexed(Reading& reading) {
  if (reading.present && !reading.indexed) {
    reading.index.Build(reading.bytes, reading.encoding);
    reading.indexed = true;
  }
}

const Reading& ReadingOf(const QString& file) {
  const FileIdentity now = IdentityOf(file);
  const bool same = lastReading.file == file && lastReading.identity == now;
  if (!same) lastReading = {};  // a reading of other bytes need not stay beside the new one
  if (!same || !lastReading.trusted) {
    const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
    if (same && lastReading.present && read.Read() && read.identity == now && read.bytes == lastReading.raw) {
      lastReading.trusted = OldEnough(now);
    } else {
      Take(file, read);
    }
  }
  Indexed(lastReading);
  return lastReading;
}

// The writes of this process go one at a time: the folder's lock keeps other programs out, but a
// second descriptor of this process would wait for the lock this process holds.
std::mutex writeMutex;

// The file as a write starts from: its bytes as the suite reads them, the encoding it came in,
// which it keeps when it is written back, and the index of its lines.
struct IniBytes {
  QByteArray bytes;
  FileEncoding encoding = FileEncoding::Utf8;
  FileIdentity identity;
  Index index;
};

// Empty when the file is missing; nothing when it is there but cannot be read, since a file written
// from nothing would drop every other key. The last reading of the file serves when it is of these
// very bytes, and goes: the write replaces what it stands for. The file is not read again while it
// is the same file it was read from and was last changed over a second before: any change since
// would have given it other times. (A file another program replaced within moments of this
// program's own write could have the same times and even the number of the file it replaced; a
// write trusts no reading of such a file unread.)
std::optional<IniBytes> ReadForWrite(const QString& file) {
  IniBytes ini;
  // Called under readingMutex, on a reading of the file.
  const auto takeReading = [&] {
    Indexed(lastReading);
    ini.bytes = std::move(lastReading.bytes);
    ini.encoding = lastReading.encoding;
    ini.index = std::move(lastReading.index);
    lastReading = {};
  };
  {
    const std::lock_guard lock(readingMutex);
    const bool same = lastReading.file == file && lastReading.present;
    if (same && lastReading.trusted && OldEnough(lastReading.identity) && IdentityOf(file) == lastReading.identity) {
      ini.identity = lastReading.identity;
      takeReading();
      return ini;
    }
  }
  const SuiteFile read = ReadSuiteFile(file, kSettingsFileLimit);
  if (read.state == SuiteFile::State::Missing) return IniBytes();
  if (!read.Read()) return std::nullopt;
  ini.identity = read.identity;
  {
    const std::lock_guard lock(readingMutex);
    if (lastReading.file == file && lastReading.present && lastReading.raw == read.bytes) takeReading();
    if (lastReading.file == file) lastReading = {};
  }
  if (ini.bytes.isNull()) {
    ini.encoding = EncodingOf(read.bytes);
    ini.bytes = SuiteBytes(read.bytes, ini.encoding);
    ini.index.Build(ini.bytes, ini.encoding);
  }
  return ini;
}

// A line's bytes in the encoding it is written in, with its line end; nothing when that encoding
// cannot hold it as a reader takes it back.
using LineEncoder = std::optional<QByteArray> (*)(const QString& text);

std::optional<QByteArray> Utf8Line(const QString& text) { return EncodeText(text) + "\r\n"; }

std::optional<QByteArray> Windows1252Line(const QString& text) {
  auto encoded = EncodeWindows1252(text);
  // Windows-1252 bytes of a line may happen to be valid UTF-8, which a reader takes as such.
  if (!encoded || DecodeText(*encoded) != text) return std::nullopt;
  return *encoded + "\r\n";
}

// Where the system's writer puts each key's line: in place of the key's first line in the first
// section of that name, else after the section's last line that is not blank (`tail`), else in a new
// section at the end of the file. A key named twice ends with its last value, and keys new to the
// section follow one another in the order given.
struct Places {
  std::map<qsizetype, qsizetype> replaced;  // the start of the line replaced: the key's place in keys
  QList<qsizetype> added;                   // the keys' places in keys, in the order their lines go
  std::optional<qsizetype> tail;            // nothing when the file has no such section
};

Places PlacesOf(const QByteArray& bytes, const Index& index, const QString& section,
                const QList<std::pair<QString, QString>>& keys) {
  Places places;
  QHash<QString, qsizetype> addedAt;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString folded = keys[i].first.toCaseFolded();
    if (const auto at = addedAt.constFind(folded); at != addedAt.cend()) {
      places.added[*at] = i;
    } else if (const auto start = index.LineOf(bytes, section, keys[i].first)) {
      places.replaced[*start] = i;
    } else {
      addedAt.insert(folded, places.added.size());
      places.added.append(i);
    }
  }
  places.tail = index.Tail(section);
  return places;
}

// The file with each key's line at its place. Every other byte stays as it is, but for a line end
// given to a last line that had none; `made` tells what changed. Nothing when a line cannot be encoded.
std::optional<QByteArray> PutLines(const QByteArray& bytes, const Places& places, const QString& section,
                                   const QList<std::pair<QString, QString>>& keys, LineEncoder encode,
                                   Splice& made) {
  made = {};
  QList<QByteArray> lines;
  qsizetype lineBytes = 2;
  for (const auto& [key, value] : keys) {
    const auto line = encode(key + "=" + LineValue(value));
    if (!line) return std::nullopt;
    lines.append(*line);
    lineBytes += line->size();
  }
  QByteArray header;
  if (!places.tail && !places.added.isEmpty()) {
    const auto line = encode("[" + section + "]");
    if (!line) return std::nullopt;
    header = *line;
  }
  QByteArray out;
  out.reserve(bytes.size() + header.size() + lineBytes);
  const bool endsOpen = !bytes.isEmpty() && !bytes.endsWith('\n');
  auto replaced = places.replaced.begin();
  qsizetype from = 0;
  auto copyUpTo = [&](qsizetype to) {
    for (; replaced != places.replaced.end() && replaced->first < to; ++replaced) {
      out.append(QByteArrayView(bytes).sliced(from, replaced->first - from));
      out.append(lines[replaced->second]);
      const qsizetype nl = bytes.indexOf('\n', replaced->first);
      from = nl < 0 ? bytes.size() : nl + 1;
      made.edits.push_back({replaced->first, from, lines[replaced->second].size()});
    }
    out.append(QByteArrayView(bytes).sliced(from, to - from));
    from = to;
    // The last line had no line end: it gets one before anything follows it.
    if (to == bytes.size() && endsOpen && !out.endsWith('\n')) {
      out.append("\r\n");
      made.edits.push_back({to, to, 2});
    }
  };
  made.insertAt = places.tail.value_or(bytes.size());
  copyUpTo(made.insertAt);
  const qsizetype runStart = out.size();
  out.append(header);
  for (const qsizetype i : places.added) out.append(lines[i]);
  made.inserted = out.size() - runStart;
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

// The file's bytes to write, and their encoding where it is known without looking at them again.
// Where they are the bytes before with lines spliced in, and the suite reads them as they are
// (after a UTF-8 mark), the splice tells how.
struct Written {
  QByteArray bytes;
  std::optional<FileEncoding> encoding;
  std::optional<Splice> splice;
};

// The suite's bytes of the whole file in the encoding it came in. A text that Windows-1252 cannot
// hold whole is written in UTF-8, this platform's code page, rather than lose a character.
Written InEncoding(const QByteArray& bytes, FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::Utf8:
      return {bytes, encoding};  // valid UTF-8 before, and every line added is UTF-8
    case FileEncoding::Utf8WithMark:  // only the mark told the encoding: a line may be Windows-1252
      return {QByteArray("\xEF\xBB\xBF") + Utf8Lines(bytes), encoding};
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
      return {EncodeFile(QString::fromUtf8(bytes), encoding), encoding};
    case FileEncoding::Windows1252:
      if (auto lines = Windows1252Lines(bytes)) return {*lines, std::nullopt};
      return {Utf8Lines(bytes), std::nullopt};
  }
  return {bytes, std::nullopt};
}

// The file with the keys put in, in the encoding it came in: one encoding in the whole file. Where
// every line is in that encoding already (not `foreign`), only the lines put in are encoded; else
// every line is brought to it.
Written WithKeys(const IniBytes& ini, bool foreign, const Places& places, const QString& section,
                 const QList<std::pair<QString, QString>>& keys) {
  Splice splice;
  const auto put = [&](LineEncoder encode) { return PutLines(ini.bytes, places, section, keys, encode, splice); };
  switch (ini.encoding) {
    case FileEncoding::Utf8:
      if (auto out = put(Utf8Line)) return {*out, ini.encoding, splice};
      break;
    case FileEncoding::Utf8WithMark:
      if (!foreign)
        if (auto out = put(Utf8Line)) return {QByteArray("\xEF\xBB\xBF") + *out, ini.encoding, splice};
      break;
    case FileEncoding::Windows1252:
      if (!foreign)
        if (auto out = put(Windows1252Line); out && !StartsLikeAMark(*out)) return {*out, std::nullopt, splice};
      break;
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
      break;
  }
  return InEncoding(*put(Utf8Line), ini.encoding);
}

// Replaces the file whole (written in place where no temporary file can be put beside it), under
// the folder lock. A file replaced by a rename is a new file no writer of the suite changes in place
// while its folder takes new files: what was written is the reading of it, with no second read.
bool Store(const QString& file, IniBytes& before, const QString& section, const Written& written) {
  if (!ReplaceOrWriteInPlace(file, written.bytes)) return false;
  SuiteFile now;
  now.state = SuiteFile::State::Read;
  now.bytes = written.bytes;
  now.identity = IdentityOf(file);
  const std::lock_guard lock(readingMutex);
  Take(file, now, written.encoding);
  lastReading.trusted = now.identity.inode != before.identity.inode && now.identity.size == written.bytes.size();
  // The index of the bytes before follows the splice: nor is the new file read again to be indexed.
  if (lastReading.present && lastReading.encoding == before.encoding && written.splice &&
      before.index.Follow(*written.splice, section, lastReading.bytes)) {
    lastReading.index = std::move(before.index);
    lastReading.indexed = true;
  }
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
  // Each change sees what the ones before it left; a key changed twice is written once.
  QList<std::pair<QString, QString>> values;
  for (const IniKeyChange& c : changes) {
    const auto before = std::find_if(values.begin(), values.end(),
                                     [&](const auto& v) { return v.first.compare(c.key, Qt::CaseInsensitive) == 0; });
    const std::optional<QString> now =
        before != values.end() ? std::optional(before->second) : ini->index.Value(ini->bytes, section, c.key);
    const std::optional<QString> value = c.change(now);
    if (!value) continue;
    if (before != values.end())
      before->second = *value;
    else
      values.append({c.key, *value});
  }
  if (values.isEmpty()) return IniOutcome::Left;
  const Written written = WithKeys(*ini, ini->index.Foreign(), PlacesOf(ini->bytes, ini->index, section, values),
                                   section, values);
  ini->bytes = {};  // what is written stands for it now
  return Store(file, *ini, section, written) ? IniOutcome::Stored : IniOutcome::Failed;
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
