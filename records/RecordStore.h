// The Editor's twelve hidden record lists in memory, their loading, saving and import merge.
#pragma once
#include <QList>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "platform/atomicfile.h"
#include "platform/filelock.h"
#include "records/ListFile.h"

class SettingsChanges;

namespace records {

constexpr int kMaxRowsPerKind = 1000;

// The small icon of a row: where the record came from.
enum SourceMark : int { NoMark = 0, MarkAdded = 1, MarkBase = 2, MarkOwnFile = 4, MarkAnnex = 6 };

// One row of a hidden list.
struct Row {
  QString number;  // column "N ": running number as text
  QString key;     // column "Time": the action key
  QString date;    // column "Date": left empty
  QString field;   // column "the PC will": the action field
  int mark = NoMark;
  bool selected = false;
  bool operator==(const Row&) const = default;
};

using KindSet = std::array<bool, kKindCount>;

enum class StoreStatus {
  Ok,
  KindFull,  // the kind already holds kMaxRowsPerKind rows
  BadKey,    // the key does not follow the kind's layout
  BadKind,
  BadRow,
};

// What the Editor's load found of a save that was stopped before it was done.
enum class StoppedSave {
  None,
  Finished,     // it had put its journal on disk: the load completed it, every list is as saved
  NotFinished,  // it had put its journal on disk, but the load could not complete it
  Undone,       // it was stopped before: every list is as before it, its staged files are removed
  // Its journal is there but cannot be read, so it is not followed: the files named in
  // LoadResult::notReplaced hold what they held before it, the others are as it left them.
  JournalUnreadable,
};

// Why a save wrote nothing.
enum class SaveFailure {
  None,
  UnreadKind,  // records were added to a kind whose own file could not be read at load
  Busy,        // another save of the program folder's lists held them for the whole wait
  NotWritten,  // a file could not be written, or a stopped save could not be completed first
  LockRefused,  // the lock file of the lists could not be used (RecordStore::LockRefusal says why)
};

struct LoadResult {
  std::array<int, kKindCount> refused{};   // records not taken because the kind was full
  std::array<int, kKindCount> rejected{};  // records of the file that could not be read (key or field)
  // Records of a kind's own file beyond kMaxRowsPerKind: loaded, shown and saved again all the same.
  std::array<int, kKindCount> overFull{};
  StoppedSave stoppedSave = StoppedSave::None;
  QStringList notReplaced;  // with JournalUnreadable: the list files the stopped save had not replaced
  // Another save of the lists held them for the whole wait: nothing of a stopped save was looked
  // at, and the lists are read as they stand, which may not be what that save leaves.
  bool listsBusy = false;
  // A file that exists but could not be read; with source 1 also an exchange file that gave not
  // one record, whose kind is then left as it was.
  KindSet unreadable{};
  bool AnyRefused() const;
  bool AnyUnreadable() const;
  bool AnyRejected() const;
};

// What an import would do, found out before anything changes.
struct ImportPlan {
  std::array<std::optional<QByteArray>, kKindCount> bytes;  // the exchange files that can be taken in
  KindSet failed{};      // ticked and present in the folder, but it could not be read
  KindSet unreadable{};  // read, but not one record could be taken from it: the kind stays as it is
  std::array<int, kKindCount> rejected{};  // records of the file that could not be read
  std::array<int, kKindCount> refused{};   // records beyond what the kind can hold
  // Read, but every record is a Special day before today that the load leaves out: the kind
  // stays as it is, even in an import as Base.
  KindSet nothingKept{};
  std::array<int, kKindCount> taken{};     // records the import would take in
  bool AnyRefused() const;
  bool AnyTaken() const;
};

// What the import dialog did: the kinds whose exchange file it copied into the program folder.
struct ImportCopyResult {
  KindSet copied{};
  KindSet failed{};  // ticked, present in the folder, but the copy failed
  bool listsBusy = false;  // another save held the lists for the whole wait: nothing was copied
  QString lockRefusal;  // why the lists' lock file could not be used, when that stopped every copy
};

// What a save did to one kind that another save changed on disk since this store loaded it while
// this Editor changed it too; each record once, in key order.
struct MergedKind {
  QList<RawRecord> kept;     // put there by the other save: kept
  QList<RawRecord> added;    // added here: added to the other save's
  QList<RawRecord> back;     // deleted or changed here, but still in the other save: back as they were
  QList<RawRecord> dropped;  // deleted by the other save while still here: gone
};

// Every kind both changed, with what the save did to it.
struct MergeReport {
  std::array<std::optional<MergedKind>, kKindCount> kinds;
  KindSet Kinds() const;
};

// What the window provides to the store; every hook may be left empty.
struct StoreHooks {
  // Adds the window's position to the keys a save writes with its change signal.
  std::function<void(SettingsChanges&)> AddPositions;
  std::function<void()> DisableWindow;
  std::function<void(int)> Progress;      // prog1: 0, 10, ..., 70, 90, 95, 100
  std::function<void()> UnloadWindow;     // after a successful save in mode 0
  std::function<void()> ShowWeeklyList;   // show CurrentKind in the visible list
  std::function<void()> SelectKindFromBox;  // the kind selection of the kind box, after a merge
  // Tells of a save that was stopped (LoadResult::stoppedSave), while what shows it is still on
  // disk: a start stopped before it has told finds it again. What could not be cleared after it was
  // told (another user's files in a shared folder) is not told again to this user.
  std::function<void(const LoadResult&)> TellStoppedSave;
  // Before a save replaces anything: the kinds another save changed on disk since the load while
  // this Editor changed them too. Their lists now hold that save's records and the ones added here.
  std::function<void(const MergeReport&)> TellKindsSavedMeanwhile;
};

class RecordStore {
 public:
  // List[N]: the rows of kind N in ascending action-key order (outside a load).
  // Row k of the Editor (1-based) is List[N][k - 1].
  std::array<QList<Row>, kKindCount> List;
  int CurrentKind = 0;
  int ImportAsAnnex = 0;        // 0 Base, 1 Annex
  KindSet ImportedList{};       // set by the import dialog, never cleared while the Editor runs
  QString ListsSaved = "n";
  StoreHooks hooks;

  // The action key of row k (1-based) of kind N; empty outside 1..KindCount.
  QString KindKeys(int kind, int k) const;
  int KindCount(int kind) const;

  // Inserts a row in key order (after rows of an equal key); *at receives its 1-based position.
  // KindFull when the kind holds `limit` rows already.
  StoreStatus InsertRow(int kind, Row row, int* at = nullptr, int limit = kMaxRowsPerKind);
  // Removes row k (1-based).
  StoreStatus RemoveRow(int kind, int k);
  // Running numbers 1..n.
  void Renumber(int kind);
  // The first row (1-based) whose action key is key; 0 when none.
  int FindKey(int kind, const QString& key) const;
  void ClearKind(int kind);

  // source 0: the action list files, after a save that was stopped is completed or undone and the
  // exchange files a killed import left are removed (under
  // the lists' lock, waiting for a save that runs; see SetListsLockWait); 1: the
  // exchange files of the program folder, merged into the lists (a Base import first empties each
  // kind whose exchange file gave at least one record it keeps; a kind whose file gave none stays
  // as it was). A line break of an imported message becomes CR LF, as the Editor stores them.
  LoadResult LoadLists(int source);
  // Only the kinds in `kinds` are read (source 1: the kinds this import copied).
  LoadResult LoadLists(int source, const KindSet& kinds);

  // mode 0: save and close; 1: export snapshots (see Snapshot). False when nothing was saved (LastSaveFailure
  // says why): then `ediset` is not written, the window is not unloaded, the rows stay as they
  // are and, in mode 0, every list file is as it was before. One save of a program folder's lists
  // runs at a time: each holds the lists' lock from its first staged file to the removal of its
  // journal, and a save that finds it held waits for it. Mode 0 renames its files in from a
  // journal, so a save stopped at any moment leaves all of them as before it or all as it writes
  // them; the journal goes only after the change signal "2", so a save whose signal was not
  // written is completed and signalled by the next start. It first completes or removes what
  // earlier saves that were stopped left behind. The files of a kind that could not be read are
  // never written or removed. A list file some of whose records the load could not read is first
  // copied beside itself (see UnreadCopyPath), so the save never drops bytes the user has not seen.
  // A save never replaces what another save put in a list file since this store loaded it: a kind
  // changed on disk but not here is left as the file holds it (and taken in from it); a kind
  // changed in both gets the file's records and the ones added here, and the user is told of it
  // (TellKindsSavedMeanwhile) before anything is replaced.
  bool SaveLists(int mode);
  SaveFailure LastSaveFailure() const { return saveFailure_; }
  // The export snapshot "listNt.rdf" of kind as the last SaveLists(1) took it, the bytes its
  // exchange file gets; nothing for a kind it could not take (its own file could not be read). It
  // is this store's own: every Editor of a folder exports what it shows, never what another one
  // took meanwhile, so it is kept here and not in the program folder.
  const std::optional<QByteArray>& Snapshot(int kind) const { return snapshots_[kind]; }
  // With LockRefused: why the lock file could not be used, in the system's words.
  QString LockRefusal() const { return lockRefusal_; }

  // How long a load or a save waits for another save of the lists to end (10 s unless a test sets it).
  static void SetListsLockWait(std::chrono::milliseconds wait);
  static std::chrono::milliseconds ListsLockWait();
  // The lists' lock as a wait the window ran beside its event loop left it (held or not): the next
  // load of the own lists or save takes it instead of waiting again.
  // No outcome: the next takes the lock itself again.
  void HandListsLock(std::unique_ptr<platform::FileLock> lock, std::optional<platform::FileLock::Outcome> outcome);
  // The lock handed over when no load or save took it since (else nothing), so the caller can hand
  // it on to its next step instead of waiting for it again.
  std::unique_ptr<platform::FileLock> TakeBackListsLock();
  // The first kind whose own file could not be read at load but which now holds rows, so that a
  // save would replace what it could not read; -1 when there is none.
  int KindBlockingSave() const;

  // Sets the source mark of row (1-based) of kind after a merge.
  void MarkImportedRecord(int row, int source, int kind);

  // Where the copy of kind's action list file goes before a save drops records the load could not
  // read: beside it, "listN.rdf.unread" (then "...unread2" and so on when an earlier copy of other
  // bytes is there), a name no reader takes for a list file.
  static QString UnreadCopyPath(int kind, const QByteArray& bytes);

  // Told the number of each step of a save's renaming before it runs (tests stop a save there):
  // 0 before the journal is written, then every rename, every removal, the change signal and the
  // journal's removal.
  std::function<void(int)> commitStep;

  // Removes "listNa.rdf" of every kind from the program folder; false when one stays.
  bool DeleteExchangeFiles();

  // Reads the exchange files of the ticked kinds in folder and tells what an import of them would
  // take in, without changing anything.
  ImportPlan PlanImport(const QString& folder, const KindSet& ticked) const;

  // The import dialog's copy: stale exchange files are removed first; then for each kind the plan
  // can take in, its flag in ImportedList is set and the file is copied into the program folder.
  // A Base import replaces the kind's rows at the merge, and only with records it could read.
  // Under the lists' lock, as its staged files must be safe from a save's clean-up; the lock is
  // kept until TTeesstt has removed the copies (or the next load or save of this store).
  ImportCopyResult CopyExchangeFiles(const ImportPlan& plan);
  ImportCopyResult CopyExchangeFiles(const QString& folder, const KindSet& ticked);

  // The merge after an import: the exchange files of the kinds CopyExchangeFiles copied last,
  // then the kind selection hook, then DeleteExchangeFiles.
  LoadResult TTeesstt();
  LoadResult TTeesstt(const KindSet& copied);

 private:
  using StagedKinds = std::array<platform::StagedFile, kKindCount>;
  using FileWriter = std::function<bool(int kind, const QString& path, const QByteArray& bytes)>;
  // Writes each kind's file of the variant side by side; the futures tell which succeeded.
  std::array<std::future<bool>, kKindCount> WriteKinds(ListVariant variant, const FileWriter& write) const;
  std::array<std::future<bool>, kKindCount> StageKinds(ListVariant variant, StagedKinds& staged) const;
  enum class SaveStep { Saved, Failed, SavedMeanwhile };
  SaveStep SaveAndSignal(SettingsChanges signal);
  // Under the lists' lock: sets leftAsIs_ and savedMeanwhile_ from what the files hold now.
  bool CompareWithFiles();
  // Outside the lock: the kinds of savedMeanwhile_ take the other save's records and keep the ones added here.
  void TakeInOtherSaves();
  bool Untouched(int kind) const { return unreadableOwnFile_[kind] || leftAsIs_[kind]; }
  // Each own list file as the load found it (its SHA-1, empty when missing) and the records it gave.
  struct LoadedKind {
    bool known = false;
    QByteArray state;
    QList<RawRecord> records;
  };
  std::array<LoadedKind, kKindCount> loaded_;
  KindSet leftAsIs_{};  // kinds another save changed, this Editor not: this save leaves their files
  KindSet savedMeanwhile_{};  // kinds changed both on disk and here
  std::array<std::optional<QByteArray>, kKindCount> snapshots_;
  MergeReport merged_;         // with savedMeanwhile_: what the save does to each of them
  std::array<QList<Row>, kKindCount> theirs_;  // with savedMeanwhile_: the rows the file holds now
  bool CommitKinds(StagedKinds& actions, StagedKinds& reminders, const std::function<void()>& completed) const;
  SaveFailure saveFailure_ = SaveFailure::None;
  platform::FileLock::Outcome TakeListsLock(std::unique_ptr<platform::FileLock>& lock);
  std::unique_ptr<platform::FileLock> handedLock_;
  std::optional<platform::FileLock::Outcome> handedOutcome_;
  QString lockRefusal_;
  std::unique_ptr<platform::FileLock> importLock_;  // from an import's copy to its merge's end
  bool KeepUnreadFiles() const;
  KindSet lastCopied_{};
  // The bytes of each own list file some of whose records the load could not read.
  std::array<std::optional<QByteArray>, kKindCount> partlyUnread_;
  KindSet unreadableOwnFile_{};  // kinds whose action list file existed but could not be read
};

}  // namespace records
