// Any bytes as the exchange files of an import folder and as the program folder's own list files, an
// import of any ticked kinds as Base or Annex. Kinds not taken in stay as they were; a taken kind
// holds its records and the exchange file's; no exchange file is left behind; the save loads back.
#include <QFile>

#include "common/INIFunctions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/clock.h"
#include "records/RecordKeys.h"
#include "records/RecordStore.h"

namespace {

using records::kKindCount;
using records::ListVariant;
using records::Row;

bool Before(const Row& a, const Row& b) { return a.key < b.key; }

// The rows the exchange file adds, in file order, with no mark yet (oldrec is 1), their messages'
// line breaks as an import stores them.
QList<Row> Incoming(const QString& path, int kind) {
  QFile file(path);
  QList<Row> rows;
  if (!file.open(QIODevice::ReadOnly)) return rows;
  for (const auto& r : fuzz::AsImported(fuzz::RecordsALoadKeeps(file.readAll(), kind, records::TodayKey())))
    rows.append({{}, r.key, {}, r.field, records::NoMark, false});
  return rows;
}

// What a kind holds after the import: Base replaces, Annex adds; at most a full kind is taken.
QList<Row> Expected(QList<Row> before, QList<Row> incoming, bool annex) {
  if (!annex) before.clear();
  incoming = incoming.mid(0, std::max<qsizetype>(0, records::kMaxRowsPerKind - before.size()));
  for (Row& r : incoming) r.mark = annex ? records::MarkAnnex : records::MarkBase;
  if (!annex)
    for (Row& r : before) r.mark = records::MarkBase;
  before.append(incoming);
  std::stable_sort(before.begin(), before.end(), Before);
  return before;
}

bool SameRecords(const QList<Row>& a, const QList<Row>& b, bool withMarks) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].field != b[i].field || (withMarks && a[i].mark != b[i].mark)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int mode = in.Byte();
  const bool annex = mode & 1;
  const bool fromProgramFolder = mode & 2;  // the user may pick the program folder itself
  const int tickedBits = in.Byte() | in.Byte() << 8;
  records::KindSet ticked{};
  for (int k = 0; k < kKindCount; ++k) ticked[k] = tickedBits >> k & 1;

  platform::SetClock(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
  const QString folder = fuzz::FreshFolder();
  const QString from = fromProgramFolder ? folder : fuzz::FreshOtherFolder();
  WriteIni("oldrec", "1");
  // Each part: a byte that names the kind and whether it is the own file or the exchange file.
  for (const QByteArray& part : in.Files()) {
    if (part.isEmpty()) continue;
    const int which = static_cast<unsigned char>(part[0]);
    const bool exchange = which / kKindCount & 1;
    fuzz::WriteFile(records::ListFilePath(exchange ? from : folder, which % kKindCount,
                                          exchange ? ListVariant::Exchange : ListVariant::Action),
                    part.mid(1));
  }

  records::RecordStore store;
  store.LoadLists(0);
  std::array<QList<Row>, kKindCount> expected = store.List;
  std::array<QList<Row>, kKindCount> incoming;
  for (int k = 0; k < kKindCount; ++k) incoming[k] = Incoming(records::ListFilePath(from, k, ListVariant::Exchange), k);

  store.ImportAsAnnex = annex ? 1 : 0;
  const records::ImportCopyResult copied = store.CopyExchangeFiles(from, ticked);
  store.TTeesstt();
  for (int k = 0; k < kKindCount; ++k) {
    fuzz::Require(!copied.failed[k], "every ticked exchange file is copied");
    if (copied.copied[k]) expected[k] = Expected(expected[k], incoming[k], annex);
    fuzz::Require(SameRecords(store.List[k], expected[k], true), "a kind holds its records and the imported ones");
    fuzz::Require(!QFile::exists(records::ListFilePath(k, ListVariant::Exchange)), "no exchange file is left");
  }

  fuzz::Require(store.SaveLists(0), "the save");
  records::RecordStore again;
  again.LoadLists(0);
  for (int k = 0; k < kKindCount; ++k)
    fuzz::Require(SameRecords(again.List[k], fuzz::Distinct(store.List[k]), false), "the save loads back");
  return 0;
}
