// Loading and saving twelve full record kinds of 499 records with 200-character messages.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "common/INIFunctions.h"
#include "platform/paths.h"
#include "records/RecordKeys.h"
#include "records/RecordStore.h"

using namespace records;

namespace {

void Fill(RecordStore& store) {
  const QString text(195, QChar(0x00E9));  // accented letters take the slower encoding path
  for (int kind = 0; kind < kKindCount; ++kind)
    for (int i = 0; i < 499; ++i) {
      KeyParts p{i / 60 % 24, i % 60, 23, 59, 2030, 1 + i % 12, 1 + i % 28, i % 11};
      store.InsertRow(kind, {"", *MakeActionKey(kind, p), "", MakeActionField(QString::number(i) + text)});
    }
}

// A program folder whose twelve action list files hold the full kinds of `full`.
struct FullFolder {
  FullFolder() {
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    WriteIni("oldrec", "1");
    Fill(full);
    full.SaveLists(0);
  }
  QTemporaryDir dir;
  RecordStore full;
};

void LoadPlusSave(benchmark::State& state) {
  FullFolder folder;
  for (auto _ : state) {
    RecordStore store;
    store.LoadLists(0);
    if (!store.SaveLists(0)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(store.List);
  }
}
BENCHMARK(LoadPlusSave)->Unit(benchmark::kMillisecond);

void LoadOnly(benchmark::State& state) {
  FullFolder folder;
  for (auto _ : state) {
    RecordStore store;
    store.LoadLists(0);
    benchmark::DoNotOptimize(store.List);
  }
}
BENCHMARK(LoadOnly)->Unit(benchmark::kMillisecond);

void SaveOnly(benchmark::State& state) {
  FullFolder folder;
  for (auto _ : state)
    if (!folder.full.SaveLists(0)) state.SkipWithError("save failed");
}
BENCHMARK(SaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace
