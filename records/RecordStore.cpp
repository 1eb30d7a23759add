// The Editor's record lists in memory: editing steps, loading, saving and the import merge.
#include "records/RecordStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <future>
#include <utility>

#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "platform/commitjournal.h"
#include "platform/filelock.h"
#include "platform/links.h"
#include "platform/paths.h"
#include "platform/suitefile.h"
#include "platform/runtimefolder.h"
#include "platform/singleinstance.h"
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

// What joining the other save's records (theirs) with the ones added here does, against what this
// store loaded (before) and what it holds now (mine).
MergedKind Merged(const QList<RawRecord>& before, const QList<RawRecord>& theirs, const QList<RawRecord>& mine) {
  MergedKind merged;
  for (const RawRecord& r : theirs)
    if (!before.contains(r)) merged.kept.append(r);
  for (const RawRecord& r : mine)
    if (!before.contains(r) && !theirs.contains(r)) merged.added.append(r);
  for (const RawRecord& r : before) {
    if (!mine.contains(r) && theirs.contains(r)) merged.back.append(r);
    if (mine.contains(r) && !theirs.contains(r)) merged.dropped.append(r);
  }
  return merged;
}

bool RemoveIfPresent(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

bool AnyKindIn(const KindSet& kinds) { return std::find(kinds.begin(), kinds.end(), true) != kinds.end(); }

// What the loader takes from the bytes of a list file.
struct KindRead {
  QList<Row> rows;
  int rejected = 0;  // records whose key or field it could not read, an unpaired field at the end included
  int readable = 0;  // records it could read, those left out as past Special days included
};

// An imported message's line breaks as the Editor's message box stores them.
QString WithCrLf(QString field) {
  field.replace("\r\n", "\n");
  return field.replace('\n', "\r\n");
}

// The rows the bytes give, in file order. Special day records dated before `dropBefore`
// (yyyymmdd; empty keeps all) are left out.
KindRead ReadRows(const QByteArray& bytes, int kind, const QString& dropBefore, int mark, bool imported) {
  KindRead read;
  const QList<RawRecord> records = SplitList(bytes, &read.rejected);
  read.rows.reserve(records.size());
  for (qsizetype i = 0; i < records.size(); ++i) {
    const QString key = WithoutLeadingBlanks(records[i].key);
    if (!IsShownMessage(records[i].field) || !ParseActionKey(kind, key)) {
      ++read.rejected;
      continue;
    }
    ++read.readable;
    if (kind == SpecialDay && key.left(8) < dropBefore) continue;
    read.rows.append(
        {QString::number(i + 1), key, QString(), imported ? WithCrLf(records[i].field) : records[i].field, mark, false});
  }
  return read;
}

struct KindFile {
  bool present = false;
  QByteArray bytes;
  KindRead read;
};

// A list file and its rows; a missing file is an empty list; nothing when it exists but cannot be read.
std::optional<KindFile> ReadKind(const QString& path, int kind, const QString& dropBefore, int mark, bool imported) {
  const auto file = ReadListBytes(path);
  if (!file) return std::nullopt;
  KindFile read{file->present, file->bytes, {}};
  read.read = ReadRows(read.bytes, kind, dropBefore, mark, imported);
  return read;
}

// What a list file holds, to see later whether another save replaced it: its SHA-1, empty when missing.
QByteArray FileState(const ListBytes& file) {
  return file.present ? QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha1) : QByteArray();
}

void SortByKey(QList<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
}

QString DropBefore() { return common::SettingInt("oldrec") == 1 ? TodayKey() : QString(); }

// Waits for every write; true when all succeeded.
bool AllWritten(std::array<std::future<bool>, kKindCount>& written) {
  bool all = true;
  for (auto& w : written)
    if (w.valid()) all = w.get() && all;
  return all;
}

// A file as it stands before a save replaces it: missing, or its bytes.
struct OldFile {
  QString path;
  std::optional<QByteArray> bytes;
};

// Nothing when the file is there but cannot be read back, so a failed save could not restore it.
std::optional<OldFile> ReadOld(const QString& path) {
  platform::SuiteFile file = platform::ReadSuiteFile(path, platform::kListFileLimit);
  if (file.state == platform::SuiteFile::State::Missing) return OldFile{path, std::nullopt};
  if (!file.Read()) return std::nullopt;
  return OldFile{path, std::move(file.bytes)};
}

void Restore(const QList<OldFile>& replaced) {
  for (const OldFile& old : replaced) {
    if (old.bytes)
      WriteListFile(old.path, *old.bytes);
    else
      QFile::remove(platform::LinkTarget(old.path));
  }
}

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// The files a save of the list files writes or names: the list files, the copies of what a load
// could not read and the save's journal. Only their staged files are ever taken for leftovers.
bool SavedByTheEditor(const QString& name) {
  static const QRegularExpression unread("^list([0-9]|1[01])\\.rdf\\.unread[0-9]*$");
  return IsListFileName(name) || unread.match(name).hasMatch() || name == FileName(SaveJournalPath("."));
}

// The list files a save replaces.
bool ReplacedBySave(const QString& name) {
  static const QRegularExpression saved("^list([0-9]|1[01])r?\\.rdf$");
  return saved.match(name).hasMatch();
}

// The files whose staged copies show that a save of the lists was stopped.
bool RenamedInBySave(const QString& name) { return ReplacedBySave(name) || name == FileName(SaveJournalPath(".")); }

// A staged file a stopped save or copy left, and the name in the program folder of the file it was for.
struct Leftover {
  QString path;
  QString of;
};

// The staged files of the files `ours` names: beside them in the program folder, and beside the
// files that list files which are symbolic links point to. Only under the lists' lock are they
// leftovers: a save running now stages files of the same names.
QList<Leftover> Leftovers(const std::function<bool(const QString& name)>& ours) {
  const QString folder = platform::ProgramFolder();
  QList<Leftover> found;
  QStringList paths;
  auto add = [&](const QString& path, const QString& of) {
    if (paths.contains(path)) return;
    paths << path;
    found.append({path, of});
  };
  for (const QString& name : platform::StagedLeftovers(folder, ours))
    add(folder + "/" + name, name.first(name.lastIndexOf(".staged-")));
  for (int kind = 0; kind < kKindCount; ++kind)
    for (ListVariant v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot, ListVariant::Exchange}) {
      const QString name = ListFileName(kind, v);
      if (!ours(name) || !QFileInfo(folder + "/" + name).isSymLink()) continue;
      const QFileInfo written(platform::LinkTarget(folder + "/" + name));
      const auto isWritten = [&](const QString& target) { return target == written.fileName(); };
      for (const QString& staged : platform::StagedLeftovers(written.absolutePath(), isWritten))
        add(written.absolutePath() + "/" + staged, name);
    }
  return found;
}

bool IsExchangeFileName(const QString& name) {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (name == ListFileName(kind, ListVariant::Exchange)) return true;
  return false;
}

// What an import killed between its copy and its merge left in the program folder: its copies are
// of files that stay in the folder they came from, and only the merge in memory would have
// changed a list, so they go without a word. Under the lists' lock, which an import holds from
// its copy to its merge's removal of them.
void RemoveImportLeftovers() {
  for (const Leftover& left : Leftovers(IsExchangeFileName)) QFile::remove(left.path);
  for (int kind = 0; kind < kKindCount; ++kind) RemoveIfPresent(ListFilePath(kind, ListVariant::Exchange));
}

// What a stopped save left, seen under the lists' lock.
struct StoppedSaveFound {
  StoppedSave state = StoppedSave::None;
  QStringList notReplaced;
};

// Completes the save whose journal is in the program folder and signals it as the save would have;
// the journal stays until it has been told of. Without a journal, a save stopped before it shows
// by its staged files. Readers of list files see the lists as a save with a journal leaves them
// until then (ReadListBytes).
StoppedSaveFound CompleteStoppedSave() {
  const QString journal = SaveJournalPath(platform::ProgramFolder());
  StoppedSaveFound found;
  if (QFileInfo(journal).isFile()) {
    if (const auto plan = platform::ReadJournal(journal, IsListFileName)) {
      found.state = platform::FinishJournal(journal, *plan) ? StoppedSave::Finished : StoppedSave::NotFinished;
      // Tavrino reloads the day from the files that save completed, as after any save.
      if (found.state == StoppedSave::Finished) WriteIni("ediset", "2");
      return found;
    }
    found.state = StoppedSave::JournalUnreadable;
    for (const Leftover& left : Leftovers(ReplacedBySave)) found.notReplaced << left.of;
    found.notReplaced.sort();
    found.notReplaced.removeDuplicates();
    return found;
  }
  if (!Leftovers(RenamedInBySave).isEmpty()) found.state = StoppedSave::Undone;
  return found;
}

// Removes the staged files of ours that stopped saves left, and a journal that cannot be followed.
void RemoveSaveLeftovers() {
  for (const Leftover& left : Leftovers(SavedByTheEditor)) QFile::remove(left.path);
  const QString journal = SaveJournalPath(platform::ProgramFolder());
  if (QFile::exists(journal) && !platform::ReadJournal(journal, IsListFileName)) platform::EndJournal(journal);
}

// Read as every journal reader reads it: a journal larger than any save writes, or one that is no
// regular file, gives no bytes.
QByteArray JournalBytes() {
  return platform::ReadSuiteFile(SaveJournalPath(platform::ProgramFolder()), platform::kSmallFileLimit).bytes;
}

// Once told of, what showed the stopped save goes, under the lists' lock again: the notice is
// shown with the lock free, so another Editor is not kept waiting while the user reads it. When a
// save holds the lock now, that save clears what is left; a journal that is not the one told of
// belongs to another save and stays.
void ForgetStoppedSave(StoppedSave stopped, const QByteArray& toldJournal) {
  platform::FileLock lock;
  if (lock.Take(ListsLockPath(platform::ProgramFolder()), std::chrono::milliseconds(0)) != platform::FileLock::Outcome::Held)
    return;
  if (stopped == StoppedSave::Finished && JournalBytes() == toldJournal)
    platform::EndJournal(SaveJournalPath(platform::ProgramFolder()));
  if (stopped == StoppedSave::Undone || stopped == StoppedSave::JournalUnreadable) RemoveSaveLeftovers();
}

// Which file stands at a path: the same bytes under a new file tell apart from the old one.
QString IdentityMark(const QString& path) {
  const platform::FileIdentity id = platform::IdentityOf(path);
  return QStringLiteral("%1:%2:%3").arg(id.device).arg(id.inode).arg(id.modified);
}

// What shows a stopped save on disk, each file by name and identity, seen under the lists' lock.
QByteArray StoppedSaveMarks(const QByteArray& journalBytes) {
  const QString journal = SaveJournalPath(platform::ProgramFolder());
  QStringList marks{journal + " " + IdentityMark(journal) + " " +
                    QCryptographicHash::hash(journalBytes, QCryptographicHash::Sha1).toHex()};
  for (const Leftover& left : Leftovers(SavedByTheEditor)) marks << left.path + " " + IdentityMark(left.path);
  marks.sort();
  return marks.join('\n').toUtf8();
}

// Where this user's Editor of this program folder keeps what it last told of a stopped save. In a
// folder shared with a sticky bit, another user's stopped save cannot be cleared from here, and
// would otherwise be told of at every start.
QString ToldStoppedSaveFile() {
  const QString folder = platform::PrivateRuntimeFolder(platform::InstanceKey("Editor") + ".told");
  return folder.isEmpty() ? QString() : folder + "/stopped-save";
}

bool ToldBefore(const QByteArray& marks) {
  QFile told(ToldStoppedSaveFile());
  return told.open(QIODevice::ReadOnly) && told.readAll() == marks;
}

// Remembered only while something of it is still there: what is cleared is never told again anyway.
void RememberTold(const QByteArray& marks) {
  const QString file = ToldStoppedSaveFile();
  if (file.isEmpty()) return;
  if (QFileInfo::exists(SaveJournalPath(platform::ProgramFolder())) || !Leftovers(SavedByTheEditor).isEmpty())
    platform::ReplaceFile(file, marks);
  else
    QFile::remove(file);
}

std::chrono::milliseconds listsLockWait = std::chrono::seconds(10);

using LockOutcome = platform::FileLock::Outcome;


// Whether no save of the lists can be running: the lock is held, or the folder takes no new file
// and holds no lock file, so no save of ours can stage a file in it.
bool NoSaveRuns(LockOutcome taken) {
  const QFileInfo lockFile(ListsLockPath(platform::ProgramFolder()));
  return taken == LockOutcome::Held ||
         (taken == LockOutcome::Unavailable && !lockFile.exists() && !lockFile.isSymLink());
}

}  // namespace

void RecordStore::SetListsLockWait(std::chrono::milliseconds wait) { listsLockWait = wait; }
std::chrono::milliseconds RecordStore::ListsLockWait() { return listsLockWait; }

void RecordStore::HandListsLock(std::unique_ptr<platform::FileLock> lock, std::optional<LockOutcome> outcome) {
  handedLock_ = std::move(lock);
  handedOutcome_ = outcome;
}

std::unique_ptr<platform::FileLock> RecordStore::TakeBackListsLock() {
  if (!std::exchange(handedOutcome_, std::nullopt)) return nullptr;
  return std::move(handedLock_);
}

LockOutcome RecordStore::TakeListsLock(std::unique_ptr<platform::FileLock>& lock) {
  importLock_.reset();  // an import whose merge never came is over
  if (const auto handed = std::exchange(handedOutcome_, std::nullopt)) {
    lock = handedLock_ ? std::move(handedLock_) : std::make_unique<platform::FileLock>();
    return *handed;
  }
  lock = std::make_unique<platform::FileLock>();
  return lock->Take(ListsLockPath(platform::ProgramFolder()), listsLockWait);
}

bool LoadResult::AnyRefused() const {
  return std::any_of(refused.begin(), refused.end(), [](int n) { return n > 0; });
}
bool LoadResult::AnyUnreadable() const {
  return std::any_of(unreadable.begin(), unreadable.end(), [](bool b) { return b; });
}
bool LoadResult::AnyRejected() const {
  return std::any_of(rejected.begin(), rejected.end(), [](int n) { return n > 0; });
}
bool ImportPlan::AnyRefused() const {
  return std::any_of(refused.begin(), refused.end(), [](int n) { return n > 0; });
}
bool ImportPlan::AnyTaken() const {
  return std::any_of(taken.begin(), taken.end(), [](int n) { return n > 0; });
}

QString RecordStore::KindKeys(int kind, int k) const {
  if (!ValidKind(kind) || k < 1 || k > List[kind].size()) return {};
  return List[kind][k - 1].key;
}

int RecordStore::KindCount(int kind) const { return ValidKind(kind) ? int(List[kind].size()) : 0; }

StoreStatus RecordStore::InsertRow(int kind, Row row, int* at, int limit) {
  if (!ValidKind(kind)) return StoreStatus::BadKind;
  if (!ParseActionKey(kind, row.key)) return StoreStatus::BadKey;
  QList<Row>& rows = List[kind];
  if (rows.size() >= limit) return StoreStatus::KindFull;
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
  // The Editor's own lists are read whole under the lock, never amid another Editor's save.
  std::unique_ptr<platform::FileLock> lock;
  if (source == 0) {
    const LockOutcome taken = TakeListsLock(lock);
    result.listsBusy = taken == LockOutcome::Busy;
    if (taken == LockOutcome::Held) RemoveImportLeftovers();
    if (NoSaveRuns(taken)) {
      const StoppedSaveFound found = CompleteStoppedSave();
      result.stoppedSave = found.state;
      result.notReplaced = found.notReplaced;
    }
  }
  const QString dropBefore = DropBefore();
  const ListVariant variant = source == 0 ? ListVariant::Action : ListVariant::Exchange;
  // The files are read and checked side by side; the rows join the lists in kind order.
  std::array<std::future<std::optional<KindFile>>, kKindCount> read;
  for (int kind = 0; kind < kKindCount; ++kind)
    if (kinds[kind])
      read[kind] = std::async(std::launch::async, ReadKind, ListFilePath(kind, variant), kind, dropBefore,
                              source == 0 && !ImportedList[kind] ? MarkOwnFile : NoMark, source == 1);
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!read[kind].valid()) continue;
    const auto file = read[kind].get();
    if (!file) {
      result.unreadable[kind] = true;
      if (source == 0) unreadableOwnFile_[kind] = true;
      continue;
    }
    result.rejected[kind] = file->read.rejected;
    if (source == 0 && file->read.rejected > 0) partlyUnread_[kind] = file->bytes;
    if (source == 0) loaded_[kind] = {true, FileState({file->present, file->bytes}), {}};
    const QList<Row>& rows = file->read.rows;
    if (source == 1 && file->present) {
      // A kind is replaced only by records it keeps.
      if (file->read.readable == 0) result.unreadable[kind] = true;
      if (rows.isEmpty()) continue;
      if (ImportAsAnnex == 0) ClearKind(kind);
    }
    // A kind's own file is taken whole, so a save never drops what it could not show; the limit
    // holds for what is added or merged.
    const qsizetype room =
        source == 0 ? rows.size() : std::max<qsizetype>(0, kMaxRowsPerKind - List[kind].size());
    List[kind].append(rows.mid(0, room));
    result.refused[kind] = int(std::max<qsizetype>(0, rows.size() - room));
    if (source == 0) result.overFull[kind] = int(std::max<qsizetype>(0, List[kind].size() - kMaxRowsPerKind));
  }
  for (auto& rows : List) SortByKey(rows);
  if (source == 0)
    for (int kind = 0; kind < kKindCount; ++kind)
      if (kinds[kind] && loaded_[kind].known) loaded_[kind].records = ActionRecords(List[kind]);
  if (source == 1)
    for (int kind = 0; kind < kKindCount; ++kind)
      if (ImportedList[kind])
        for (int k = 1; k <= KindCount(kind); ++k) MarkImportedRecord(k, 1, kind);
  CurrentKind = 0;
  Call(hooks.ShowWeeklyList);
  if (result.stoppedSave != StoppedSave::None) {
    const QByteArray journal = JournalBytes();
    const QByteArray marks = StoppedSaveMarks(journal);
    lock.reset();
    if (!ToldBefore(marks)) Call(hooks.TellStoppedSave, result);
    ForgetStoppedSave(result.stoppedSave, journal);
    RememberTold(marks);
  }
  return result;
}

KindSet MergeReport::Kinds() const {
  KindSet set{};
  for (int kind = 0; kind < kKindCount; ++kind) set[kind] = kinds[kind].has_value();
  return set;
}

bool RecordStore::SaveLists(int mode) {
  saveFailure_ = SaveFailure::None;
  leftAsIs_ = {};
  // A kind whose own file could not be read is left on disk as it is; records added to it meanwhile
  // would replace what could not be read, so such a save is refused.
  if (KindBlockingSave() >= 0) {
    saveFailure_ = SaveFailure::UnreadKind;
    return false;
  }
  const QString before = ListsSaved;
  // Each round that finds kinds another save changed as well takes their records in, tells the
  // user once the lock is free, and saves again; a round with nothing new on disk saves.
  for (;;) {
    std::unique_ptr<platform::FileLock> lock;
    if (const LockOutcome taken = TakeListsLock(lock); taken != LockOutcome::Held) {
      saveFailure_ = taken == LockOutcome::Busy ? SaveFailure::Busy : SaveFailure::LockRefused;
      lockRefusal_ = lock->Refusal();
      return false;
    }
    ListsSaved = "y";
    SettingsChanges positions;
    if (hooks.AddPositions) hooks.AddPositions(positions);
    SaveStep step = SaveStep::Failed;
    if (mode == 1) {
      {
        const common::SavingSettings saving(common::kPositionsNotSaved);
        positions.Write();
      }
      for (int kind = 0; kind < kKindCount; ++kind)
        snapshots_[kind] = Untouched(kind) ? std::nullopt : std::optional(JoinList(ActionRecords(List[kind])));
      step = SaveStep::Saved;
    } else {
      step = SaveAndSignal(positions);
    }
    if (step == SaveStep::Saved) return true;
    ListsSaved = before;
    if (step == SaveStep::Failed) {
      if (std::find(leftAsIs_.begin(), leftAsIs_.end(), true) != leftAsIs_.end()) Call(hooks.ShowWeeklyList);
      saveFailure_ = SaveFailure::NotWritten;
      return false;
    }
    lock.reset();
    Call(hooks.ShowWeeklyList);
    Call(hooks.TellKindsSavedMeanwhile, merged_);
  }
}

bool RecordStore::CompareWithFiles() {
  leftAsIs_ = {};
  savedMeanwhile_ = {};
  merged_ = {};
  const QString dropBefore = DropBefore();
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!loaded_[kind].known || unreadableOwnFile_[kind]) continue;
    const auto now = ReadListBytes(ListFilePath(kind, ListVariant::Action));
    if (now && FileState(*now) == loaded_[kind].state) continue;
    const bool changedHere = ActionRecords(List[kind]) != loaded_[kind].records;
    if (!now) {
      if (changedHere) return false;  // what the other save wrote cannot be read, so nothing can be added to it
      leftAsIs_[kind] = true;
      continue;
    }
    KindRead read = ReadRows(now->bytes, kind, dropBefore, ImportedList[kind] ? NoMark : MarkOwnFile, false);
    SortByKey(read.rows);
    const QList<RawRecord> theirs = ActionRecords(read.rows);
    if (changedHere) {
      // The rows added here join the other save's; what the file could not give is kept beside it.
      QSet<std::pair<QString, QString>> known;
      for (const RawRecord& r : loaded_[kind].records) known.insert({r.key, r.field});
      for (const Row& r : read.rows) known.insert({r.key, r.field});
      for (const Row& r : List[kind])
        if (FirstTime(known, r.key, r.field)) read.rows.append(r);
      SortByKey(read.rows);
      if (read.rejected > 0) partlyUnread_[kind] = now->bytes;
      savedMeanwhile_[kind] = true;
      merged_.kinds[kind] = Merged(loaded_[kind].records, theirs, ActionRecords(List[kind]));
    } else {
      leftAsIs_[kind] = true;
    }
    List[kind] = read.rows;
    Renumber(kind);
    loaded_[kind] = {true, FileState(*now), theirs};
  }
  return true;
}

// Every list file is written beside its old one first; only when all of them are on disk do they
// replace the old ones, so a save that fails leaves every kind's files as they were.
RecordStore::SaveStep RecordStore::SaveAndSignal(SettingsChanges signal) {
  // Something else under the journal's name (a pipe, a device, a folder) is never replaced, so no
  // save can be made safe from a kill: nothing is written.
  if (!platform::MayReplace(SaveJournalPath(platform::ProgramFolder()))) return SaveStep::Failed;
  // A journal that cannot be completed still names files this save would replace.
  const StoppedSave stopped = CompleteStoppedSave().state;
  if (stopped == StoppedSave::NotFinished) return SaveStep::Failed;
  if (stopped == StoppedSave::Finished) platform::EndJournal(SaveJournalPath(platform::ProgramFolder()));
  RemoveSaveLeftovers();
  if (!CompareWithFiles()) return SaveStep::Failed;
  if (std::find(savedMeanwhile_.begin(), savedMeanwhile_.end(), true) != savedMeanwhile_.end())
    return SaveStep::SavedMeanwhile;
  if (!KeepUnreadFiles()) return SaveStep::Failed;
  StagedKinds actions, reminders;
  auto staging = StageKinds(ListVariant::Action, actions);
  if (!AllWritten(staging)) return SaveStep::Failed;

  Call(hooks.DisableWindow);
  Call(hooks.Progress, 0);
  staging = StageKinds(ListVariant::Reminder, reminders);
  auto failAfter = [&] {
    AllWritten(staging);  // no write may outlive the save
    return SaveStep::Failed;
  };
  for (int kind = 0; kind <= Sunday; ++kind) {
    Call(hooks.Progress, 10 * kind);
    if (!staging[kind].get()) return failAfter();
  }
  if (!staging[SpecialDay].get()) return failAfter();
  Call(hooks.Progress, 90);
  for (int kind = EachYear; kind <= LDOfMonth; ++kind)
    if (!staging[kind].get()) return failAfter();
  Call(hooks.Progress, 95);
  const bool committed = CommitKinds(actions, reminders, [this, &signal] {
    Call(hooks.Progress, 100);
    const common::SavingSettings saving(
        "The records were saved, but Tavrino could not be told: it shows today's changes once it starts again. " +
        common::kPositionsNotSaved);
    // The window's position and the change signal go in one write.
    signal.Set("ediset", "2").Write();
  });
  if (!committed) return SaveStep::Failed;
  // What this save wrote is what the next one compares the files with.
  for (int kind = 0; kind < kKindCount; ++kind)
    if (loaded_[kind].known && !Untouched(kind)) {
      const QList<RawRecord> records = ActionRecords(List[kind]);
      loaded_[kind] = {true, FileState({!records.isEmpty(), JoinList(records)}), records};
    }
  Call(hooks.UnloadWindow);
  return SaveStep::Saved;
}

// The journal names every staged file before the first rename: from then on the save counts as
// made, and a save stopped among its renames is completed by the next load (CompleteStoppedSave).
// The files of an empty kind get the empty list and are then removed; one that cannot be removed
// holds the empty list, which every reader takes as empty, so the save still stands. `completed`
// (the change signal) runs before the journal goes, so it is part of what the next load completes.
bool RecordStore::CommitKinds(StagedKinds& actions, StagedKinds& reminders,
                              const std::function<void()>& completed) const {
  const QString journal = SaveJournalPath(platform::ProgramFolder());
  QList<OldFile> olds;
  platform::CommitPlan plan;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (Untouched(kind)) continue;
    for (ListVariant v : {ListVariant::Action, ListVariant::Reminder}) {
      auto old = ReadOld(ListFilePath(kind, v));
      if (!old) return false;
      olds.append(*old);
    }
    for (const platform::StagedFile* file : {&actions[kind], &reminders[kind]})
      plan.renames.append({platform::StagedEntry(journal, file->StagedPath()), FileName(file->Path())});
    if (List[kind].isEmpty())
      for (ListVariant v : {ListVariant::Action, ListVariant::Reminder, ListVariant::Snapshot})
        plan.removals.append(ListFileName(kind, v));
  }
  int steps = 0;
  auto step = [&] { Call(commitStep, steps++); };
  step();
  if (!platform::WriteJournal(journal, plan)) return false;
  QStringList staged;
  for (int kind = 0; kind < kKindCount; ++kind)
    for (platform::StagedFile* file : {&actions[kind], &reminders[kind]}) {
      staged << file->StagedPath();
      file->Release();
    }
  if (!platform::FinishJournal(journal, plan, [&](int) { step(); })) {
    // A rename refused: every file goes back to what it was.
    for (const QString& path : staged) QFile::remove(path);
    Restore(olds);
    platform::EndJournal(journal);
    return false;
  }
  step();
  completed();
  step();
  // A journal that stays is completed again by the next load, which finds nothing left to do.
  platform::EndJournal(journal);
  return true;
}

bool RecordStore::KeepUnreadFiles() const {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!partlyUnread_[kind]) continue;
    const QString path = UnreadCopyPath(kind, *partlyUnread_[kind]);
    if (path.isEmpty()) return false;
    QFile existing(path);
    if (!existing.exists() && !WriteListFile(path, *partlyUnread_[kind])) return false;
  }
  return true;
}

QString RecordStore::UnreadCopyPath(int kind, const QByteArray& bytes) {
  const QString base = ListFilePath(kind, ListVariant::Action) + ".unread";
  for (int n = 1; n <= 1000; ++n) {
    const QString path = n == 1 ? base : base + QString::number(n);
    const platform::SuiteFile existing = platform::ReadSuiteFile(path, platform::kListFileLimit);
    if (existing.state == platform::SuiteFile::State::Missing) return path;
    if (existing.Read() && existing.bytes == bytes) return path;
  }
  return {};
}

int RecordStore::KindBlockingSave() const {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (unreadableOwnFile_[kind] && !List[kind].isEmpty()) return kind;
  return -1;
}

std::array<std::future<bool>, kKindCount> RecordStore::WriteKinds(ListVariant variant, const FileWriter& write) const {
  // The files are independent, so they are written side by side: most of a save is spent
  // waiting for each file to reach the disk before it is renamed over the old one.
  std::array<std::future<bool>, kKindCount> written;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (Untouched(kind)) {
      written[kind] = std::async(std::launch::deferred, [] { return true; });
      continue;
    }
    QString path = ListFilePath(kind, variant);
    written[kind] = std::async(std::launch::async, [this, kind, variant, write, path = std::move(path)] {
      const QList<RawRecord> records =
          variant == ListVariant::Reminder ? ReminderRecords(kind, List[kind]) : ActionRecords(List[kind]);
      return write(kind, path, JoinList(records));
    });
  }
  return written;
}

std::array<std::future<bool>, kKindCount> RecordStore::StageKinds(ListVariant variant, StagedKinds& staged) const {
  return WriteKinds(variant, [&staged](int kind, const QString& path, const QByteArray& bytes) {
    return staged[kind].Stage(path, bytes);
  });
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

ImportPlan RecordStore::PlanImport(const QString& folder, const KindSet& ticked) const {
  ImportPlan plan;
  const QString dropBefore = DropBefore();
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!ticked[kind]) continue;
    const auto file = ReadKind(ListFilePath(folder, kind, ListVariant::Exchange), kind, dropBefore, NoMark, true);
    if (!file) {
      plan.failed[kind] = true;
      continue;
    }
    if (!file->present) continue;
    plan.rejected[kind] = file->read.rejected;
    if (file->read.readable == 0) {
      plan.unreadable[kind] = true;
      continue;
    }
    if (file->read.rows.isEmpty()) {
      plan.nothingKept[kind] = true;
      continue;
    }
    const qsizetype room =
        ImportAsAnnex == 0 ? kMaxRowsPerKind : std::max<qsizetype>(0, kMaxRowsPerKind - List[kind].size());
    plan.refused[kind] = int(std::max<qsizetype>(0, file->read.rows.size() - room));
    plan.taken[kind] = int(std::min<qsizetype>(file->read.rows.size(), room));
    if (plan.taken[kind] > 0) plan.bytes[kind] = file->bytes;
  }
  return plan;
}

ImportCopyResult RecordStore::CopyExchangeFiles(const QString& folder, const KindSet& ticked) {
  return CopyExchangeFiles(PlanImport(folder, ticked));
}

// The plan holds the chosen files' bytes, read before the stale copies go: the chosen folder may
// be the program folder.
ImportCopyResult RecordStore::CopyExchangeFiles(const ImportPlan& plan) {
  ImportCopyResult result;
  result.failed = plan.failed;
  // Held until the merge has removed the copies, so another Editor's start never takes them for
  // what a killed import left, nor its import for stale copies.
  std::unique_ptr<platform::FileLock> lock;
  const LockOutcome taken = TakeListsLock(lock);
  const bool locked = taken == LockOutcome::Held;
  result.listsBusy = taken == LockOutcome::Busy;
  if (locked) DeleteExchangeFiles();
  if (taken == LockOutcome::Unavailable && lock) result.lockRefusal = lock->Refusal();
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!plan.bytes[kind]) continue;
    if (!locked || !WriteListFile(ListFilePath(kind, ListVariant::Exchange), *plan.bytes[kind])) {
      result.failed[kind] = true;
      continue;
    }
    ImportedList[kind] = true;
    result.copied[kind] = true;
  }
  lastCopied_ = result.copied;
  if (AnyKindIn(result.copied)) importLock_ = std::move(lock);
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
  importLock_.reset();
  return result;
}

}  // namespace records
