// Any bytes as one list file of any kind in any of its four variants, read the way the suite reads
// that variant. The store keeps every record it reads, in key order, and a save of what it loaded
// loads back to the same rows; the day reader gives rows sorted and numbered.
#include <QDate>
#include <QSet>

#include "common/INIFunctions.h"
#include "editor/Exchange.h"
#include "fuzz/FuzzSupport.h"
#include "platform/clock.h"
#include "records/RecordKeys.h"
#include "records/RecordStore.h"
#include "scheduler/DateRecords.h"

namespace {

using records::ListVariant;
using records::RawRecord;
using records::Row;

const QDate kToday(2024, 6, 10);

// The rows of a list: in key order, equal keys in file order.
QList<RawRecord> InKeyOrder(QList<RawRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const RawRecord& a, const RawRecord& b) { return a.key < b.key; });
  return records;
}

// A merge takes no more than a kind can hold; the records beyond are refused. It stores the line
// breaks of the messages as the Editor does.
QList<RawRecord> Merged(const QList<RawRecord>& kept) {
  return InKeyOrder(fuzz::AsImported(kept.mid(0, records::kMaxRowsPerKind)));
}

// The store holds exactly these records in kind, each with the mark, and nothing in the other kinds.
void RequireRows(const records::RecordStore& store, int kind, const QList<RawRecord>& expected, int mark,
                 const char* what) {
  for (int k = 0; k < records::kKindCount; ++k)
    if (k != kind) fuzz::Require(store.List[k].isEmpty(), what);
  const QList<Row>& rows = store.List[kind];
  fuzz::Require(rows.size() == expected.size(), what);
  for (qsizetype i = 0; i < rows.size(); ++i)
    fuzz::Require(rows[i].key == expected[i].key && rows[i].field == expected[i].field && rows[i].mark == mark,
                  what);
}

records::KindSet Only(int kind) {
  records::KindSet set{};
  set[kind] = true;
  return set;
}

// Export of the kind's snapshot into a new folder, then an import of it as Base into a new store.
void ExportAndImport(records::RecordStore& into, int kind, const QByteArray& snapshot, const QString& target) {
  editor::Snapshots snapshots;
  snapshots[kind] = snapshot;
  fuzz::Require(editor::ExportLists(target, Only(kind), snapshots).status == editor::ExportStatus::Done, "export");
  into.ImportAsAnnex = 0;
  into.CopyExchangeFiles(target, Only(kind));
  into.TTeesstt();
}

void Action(int kind, const QList<RawRecord>& kept) {
  records::RecordStore store;
  store.LoadLists(0);
  RequireRows(store, kind, InKeyOrder(kept), records::MarkOwnFile, "the load keeps every record");
  fuzz::Require(store.SaveLists(0), "the save");
  records::RecordStore again;
  again.LoadLists(0);
  RequireRows(again, kind, fuzz::Distinct(InKeyOrder(kept)), records::MarkOwnFile, "the save loads back");
}

void Snapshot(int kind, const QList<RawRecord>& kept, const QByteArray& file) {
  const QString other = fuzz::FreshOtherFolder();
  records::RecordStore store;
  ExportAndImport(store, kind, file, other + "/first");
  RequireRows(store, kind, Merged(kept), records::MarkBase, "the export keeps every record");
  fuzz::Require(store.SaveLists(1) && store.Snapshot(kind), "the snapshot");
  records::RecordStore again;
  ExportAndImport(again, kind, *store.Snapshot(kind), other + "/second");
  RequireRows(again, kind, fuzz::Distinct(Merged(kept)), records::MarkBase, "the snapshot loads back");
}

void Exchange(int kind, const QList<RawRecord>& kept, const QString& from) {
  records::RecordStore store;
  store.ImportAsAnnex = 1;
  store.CopyExchangeFiles(from, Only(kind));
  store.TTeesstt();
  RequireRows(store, kind, Merged(kept), records::MarkAnnex, "the import keeps every record");
  fuzz::Require(store.SaveLists(0), "the save");
  records::RecordStore again;
  again.LoadLists(0);
  RequireRows(again, kind, fuzz::Distinct(Merged(kept)), records::MarkOwnFile, "the save loads back");
}

// Notebook, Calmoro and Vistrel read the reminder files, for a date to which the kind applies.
void Reminder(int kind, const QByteArray& file, const QString& folder) {
  QDate date = kToday;
  if (kind >= 1 && kind <= 7) date = date.addDays(kind - 1);  // 10 June 2024 is a Monday
  const auto rows = scheduler::RecordsOfDate(folder, date, {}, scheduler::Source::Reminder,
                                             scheduler::DateUse::Picked).rows;
  QSet<QString> fields;
  for (const RawRecord& r : records::SplitList(file)) fields.insert(r.field);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    fuzz::Require(rows[i].n == i + 1, "rows are numbered 1..n");
    fuzz::Require(i == 0 || rows[i - 1].time <= rows[i].time, "rows are sorted by time");
    fuzz::Require(fields.contains(rows[i].field), "a row is a record of the file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int choice = in.Byte();
  const int kind = choice % records::kKindCount;
  const auto variant = static_cast<ListVariant>(choice / records::kKindCount % 4);
  const bool dropPast = in.Byte() & 1;
  const QByteArray file = in.Rest();

  platform::SetClock(QDateTime(kToday, QTime(12, 0)));
  const QString folder = fuzz::FreshFolder();
  WriteIni("oldrec", dropPast ? "1" : "0");
  const QList<RawRecord> kept = fuzz::RecordsALoadKeeps(file, kind, dropPast ? records::TodayKey() : QString());
  switch (variant) {
    case ListVariant::Action:
      fuzz::WriteFile(records::ListFilePath(kind, variant), file);
      Action(kind, kept);
      break;
    case ListVariant::Snapshot:
      Snapshot(kind, kept, file);
      break;
    case ListVariant::Exchange: {
      const QString from = fuzz::FreshOtherFolder();
      fuzz::WriteFile(records::ListFilePath(from, kind, variant), file);
      Exchange(kind, kept, from);
      break;
    }
    case ListVariant::Reminder:
      fuzz::WriteFile(records::ListFilePath(kind, variant), file);
      Reminder(kind, file, folder);
      break;
  }
  return 0;
}
