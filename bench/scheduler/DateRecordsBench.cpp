// The records of a date over twelve full action list files (499 records each).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "records/ListFile.h"
#include "scheduler/DateRecords.h"

namespace {

// Builds the 499 rows of one kind. Row i takes the time hhmm with hour i/60%24 and minute i%60
// (i=75 gives "0115", shown "01:15"). The key layout depends on the kind, and every row carries
// the same message text plus its number.
QList<records::RawRecord> FullList(int kind) {
  QList<records::RawRecord> rows;
  for (int i = 0; i < 499; ++i) {
    const QString time = QString("%1%2").arg(i / 60 % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
    const QString shown = time.left(2) + ":" + time.mid(2);
    QString key;
    switch (kind) {
      // The Special day keys carry 202403 and the Each year keys carry 03, the month of the date
      // read below. Their days cycle 01..28.
      case records::SpecialDay: key = "202403" + QString("%1").arg(i % 28 + 1, 2, 10, QChar('0')) + time + shown; break;
      case records::EachYear: key = "03" + QString("%1").arg(i % 28 + 1, 2, 10, QChar('0')) + time + shown; break;
      case records::EachMonth: key = QString("%1").arg(i % 28 + 1, 2, 10, QChar('0')) + time + shown; break;
      // For i=3 this gives "27" + "0003" + "00:03" + "03": the number counts down from 30 and the
      // two-digit suffix is i%11.
      case records::LDOfMonth: key = QString::number(30 - i % 11) + time + shown + QString("%1").arg(i % 11, 2, 10, QChar('0')); break;
      default: key = shown + shown;
    }
    rows.append(records::RawRecord{key, "shm11A reminder text of ordinary length number " + QString::number(i)});
  }
  return rows;
}

void RecordsOfADate(benchmark::State& state) {
  QTemporaryDir dir;
  // The twelve files are written once, before the loop, so only the reading of the date is timed.
  for (int kind = 0; kind < records::kKindCount; ++kind)
    records::WriteListFile(records::ListFilePath(dir.path(), kind, records::ListVariant::Action),
                           records::JoinList(FullList(kind)));
  // 6 March 2024 lies in the year and month that the Special day and Each year keys were written
  // for.
  const QDate date(2024, 3, 6);
  for (auto _ : state) {
    auto result = scheduler::RecordsOfDate(dir.path(), date, {}, scheduler::Source::Action, scheduler::DateUse::Today);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(RecordsOfADate)->Unit(benchmark::kMillisecond);

}  // namespace
