// The Editor's record lists in memory: editing steps, loading, saving and the import merge.
#include "records/RecordStore.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <future>

#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "records/RecordKeys.h"

namespace records {
namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < kKindCount; }

template <typename F, typename... Args>
void Call(const F& hook, Args... args) {
  if (hook) hook(args...);
}

QString WithoutLeadingBlanks(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.mid(i);
}

// Whether (key, field) is seen here for the first time.
bool FirstTime(QSet<std::pair<QString, QString>>& seen, const QString& key, const QString& field) {
  const qsizetype before = seen.size();
  seen.insert({key, field});
  return seen.size() != before;
}

// Rows in row order, each distinct (action key, action field) once.
QList<RawRecord> ActionRecords(const QList<Row>& rows) {
  QList<RawRecord> out;
  QSet<std::pair<QString, QString>> seen;
  for (const Row& r : rows)
    if (FirstTime(seen, r.key, r.field)) out.append({r.key, r.field});
  return out;
}

// Rows in row order, each distinct (message-time key, action field) once.
QList<RawRecord> ReminderRecords(int kind, const QList<Row>& rows) {
  QList<RawRecord> out;
  QSet<std::pair<QString, QString>> seen;
  for (const Row& r : rows) {
    const auto key = MessageTimeKey(kind, r.key);
    if (key && FirstTime(seen, *key, r.field)) out.append({*key, MessageField(r.field)});
  }
  return out;
}

bool RemoveIfPresent(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

// The rows a list file gives, in file order; nothing when the file exists but cannot be read.
// Special day records dated before `dropBefore` (yyyymmdd; empty keeps all) are left out.
std::optional<QList<Row>> ReadKind(const QString& path, int kind, const QString& dropBefore, int mark) {
  QFile file(path);
  if (!file.exists()) return QList<Row>();
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<RawRecord> records = SplitList(file.readAll());
  QList<Row> rows;
  rows.reserve(records.size());
  for (qsizetype i = 0; i < records.size(); ++i) {
    const QString key = WithoutLeadingBlanks(records[i].key);
    if (!IsShownMessage(records[i].field) || !ParseActionKey(kind, key)) continue;
    if (kind == SpecialDay && key.left(8) < dropBefore) continue;
    rows.append({QString::number(i + 1), key, QString(), records[i].field, mark, false});
  }
  return rows;
}

// Waits for every write; true when all succeeded.
bool AllWritten(std::array<std::future<bool>, kKindCount>& written) {
  bool all = true;
  for (auto& w : written)
    if (w.valid()) all = w.get() && all;
  return all;
}

}  // namespace

bool LoadResult::AnyRefused() const {
  return std::any_of(refused.begin(), refused.end(), [](int n) { return n > 0; });
}
bool LoadResult::AnyUnreadable() const {
  return std::any_of(unreadable.begin(), unreadable.end(), [](bool b) { return b; });
}

QString RecordStore::KindKeys(int kind, int k) const {
  if (!ValidKind(kind) || k < 1 || k > List[kind].size()) return {};
  return List[kind][k - 1].key;
}

int RecordStore::KindCount(int kind) const { return ValidKind(kind) ? int(List[kind].size()) : 0; }

StoreStatus RecordStore::InsertRow(int kind, Row row, int* at) {
  if (!ValidKind(kind)) return StoreStatus::BadKind;
  if (!ParseActionKey(kind, row.key)) return StoreStatus::BadKey;
  QList<Row>& rows = List[kind];
  if (rows.size() >= kMaxRowsPerKind) return StoreStatus::KindFull;
  auto pos = std::upper_bound(rows.begin(), rows.end(), row.key,
                              [](const QString& key, const Row& r) { return key < r.key; });
  const qsizetype index = pos - rows.begin();
  rows.insert(index, std::move(row));
  if (at) *at = int(index) + 1;
  return StoreStatus::Ok;
}

StoreStatus RecordStore::RemoveRow(int kind, int k) {
  if (!ValidKind(kind)) return StoreStatus::BadKind;
  if (k < 1 || k > List[kind].size()) return StoreStatus::BadRow;
  List[kind].removeAt(k - 1);
  return StoreStatus::Ok;
}

void RecordStore::Renumber(int kind) {
  if (!ValidKind(kind)) return;
  for (qsizetype i = 0; i < List[kind].size(); ++i) List[kind][i].number = QString::number(i + 1);
}

int RecordStore::FindKey(int kind, const QString& key) const {
  if (!ValidKind(kind)) return 0;
  for (qsizetype i = 0; i < List[kind].size(); ++i)
    if (List[kind][i].key == key) return int(i) + 1;
  return 0;
}

void RecordStore::ClearKind(int kind) {
  if (ValidKind(kind)) List[kind].clear();
}

LoadResult RecordStore::LoadLists(int source) {
  KindSet all;
  all.fill(true);
  return LoadLists(source, all);
}

LoadResult RecordStore::LoadLists(int source, const KindSet& kinds) {
  LoadResult result;
  const QString today = TodayKey();
  const bool dropPast = common::SettingInt("oldrec") == 1;
  const ListVariant variant = source == 0 ? ListVariant::Action : ListVariant::Exchange;
  // The files are read and checked side by side; the rows join the lists in kind order.
  std::array<std::future<std::optional<QList<Row>>>, kKindCount> read;
  for (int kind = 0; kind < kKindCount; ++kind)
    if (kinds[kind])
      read[kind] = std::async(std::launch::async, ReadKind, ListFilePath(kind, variant), kind,
                              dropPast ? today : QString(),
                              source == 0 && !ImportedList[kind] ? MarkOwnFile : NoMark);
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!read[kind].valid()) continue;
    const auto rows = read[kind].get();
    if (!rows) {
      result.unreadable[kind] = true;
      if (source == 0) unreadableOwnFile_[kind] = true;
      continue;
    }
    // A kind's own file is taken whole, so a save never drops what it could not show; the limit
    // holds for what is added or merged.
    const qsizetype room =
        source == 0 ? rows->size() : std::max<qsizetype>(0, kMaxRowsPerKind - List[kind].size());
    List[kind].append(rows->mid(0, room));
    result.refused[kind] = int(std::max<qsizetype>(0, rows->size() - room));
  }
  for (auto& rows : List)
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
  if (source == 1)
    for (int kind = 0; kind < kKindCount; ++kind)
      if (ImportedList[kind])
        for (int k = 1; k <= KindCount(kind); ++k) MarkImportedRecord(k, 1, kind);
  CurrentKind = 0;
  Call(hooks.ShowWeeklyList);
  return result;
}

bool RecordStore::SaveLists(int mode) {
  const QString before = ListsSaved;
  auto fail = [&] {
    ListsSaved = before;
    return false;
  };
  // A kind whose own file could not be read is left on disk as it is; records added to it meanwhile
  // would replace what could not be read, so such a save is refused.
  if (KindBlockingSave() >= 0) return false;
  ListsSaved = "y";
  Call(hooks.SavePositions);
  const ListVariant variant = mode == 0 ? ListVariant::Action : ListVariant::Snapshot;
  auto files = WriteKinds(variant);
  if (!AllWritten(files)) return fail();
  if (mode == 1) return true;

  Call(hooks.DisableWindow);
  Call(hooks.Progress, 0);
  auto reminders = WriteKinds(ListVariant::Reminder);
  auto failAfter = [&](auto& pending) {
    AllWritten(pending);  // no write may outlive the save
    return fail();
  };
  for (int kind = 0; kind <= Sunday; ++kind) {
    Call(hooks.Progress, 10 * kind);
    if (!reminders[kind].get()) return failAfter(reminders);
  }
  if (!reminders[SpecialDay].get()) return failAfter(reminders);
  Call(hooks.Progress, 90);
  for (int kind = EachYear; kind <= LDOfMonth; ++kind)
    if (!reminders[kind].get()) return failAfter(reminders);
  Call(hooks.Progress, 95);

  // A file that cannot be removed holds the empty list just written, which every reader takes as
  // empty, so the save still stands.
  for (int kind = 0; kind < kKindCount; ++kind)
    if (List[kind].isEmpty() && !unreadableOwnFile_[kind])
      for (ListVariant v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot})
        RemoveIfPresent(ListFilePath(kind, v));
  Call(hooks.Progress, 100);
  WriteIni("ediset", "2");
  Call(hooks.UnloadWindow);
  return true;
}

int RecordStore::KindBlockingSave() const {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (unreadableOwnFile_[kind] && !List[kind].isEmpty()) return kind;
  return -1;
}

std::array<std::future<bool>, kKindCount> RecordStore::WriteKinds(ListVariant variant) const {
  // The files are independent, so they are written side by side: most of a save is spent
  // waiting for each file to reach the disk before it is renamed over the old one.
  std::array<std::future<bool>, kKindCount> written;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (unreadableOwnFile_[kind]) {
      written[kind] = std::async(std::launch::deferred, [] { return true; });
      continue;
    }
    QString path = ListFilePath(kind, variant);
    written[kind] = std::async(std::launch::async, [this, kind, variant, path = std::move(path)] {
      const QList<RawRecord> records =
          variant == ListVariant::Reminder ? ReminderRecords(kind, List[kind]) : ActionRecords(List[kind]);
      return WriteListFile(path, JoinList(records));
    });
  }
  return written;
}

void RecordStore::MarkImportedRecord(int row, int source, int kind) {
  if (!ValidKind(kind) || row < 1 || row > List[kind].size() || source != 1) return;
  int& mark = List[kind][row - 1].mark;
  if (ImportAsAnnex == 1) {
    if (mark != MarkAdded && mark != MarkBase && mark != MarkOwnFile) mark = MarkAnnex;
  } else if (ImportAsAnnex == 0) {
    mark = MarkBase;
  }
}

bool RecordStore::DeleteExchangeFiles() {
  bool all = true;
  for (int kind = 0; kind < kKindCount; ++kind)
    all = RemoveIfPresent(ListFilePath(kind, ListVariant::Exchange)) && all;
  return all;
}

ImportCopyResult RecordStore::CopyExchangeFiles(const QString& folder, const KindSet& ticked) {
  // Read the chosen files before the stale copies go: the chosen folder may be the program folder.
  std::array<std::optional<QByteArray>, kKindCount> chosen;
  ImportCopyResult result;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!ticked[kind]) continue;
    QFile in(ListFilePath(folder, kind, ListVariant::Exchange));
    if (!in.exists()) continue;
    if (in.open(QIODevice::ReadOnly))
      chosen[kind] = in.readAll();
    else
      result.failed[kind] = true;
  }
  DeleteExchangeFiles();
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!chosen[kind]) continue;
    if (!WriteListFile(ListFilePath(kind, ListVariant::Exchange), *chosen[kind])) {
      result.failed[kind] = true;
      continue;
    }
    ImportedList[kind] = true;
    result.copied[kind] = true;
    if (ImportAsAnnex == 0) ClearKind(kind);
  }
  lastCopied_ = result.copied;
  return result;
}

LoadResult RecordStore::TTeesstt() {
  const KindSet copied = lastCopied_;
  lastCopied_ = {};
  return TTeesstt(copied);
}

LoadResult RecordStore::TTeesstt(const KindSet& copied) {
  LoadResult result = LoadLists(1, copied);
  Call(hooks.SelectKindFromBox);
  DeleteExchangeFiles();
  return result;
}

}  // namespace records
