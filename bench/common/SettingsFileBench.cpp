// The settings file read at a program's start and written by one Save, for the file Halvane writes
// and for one of 50 MB (a copied or damaged file: a million lines of other keys in its section, in
// UTF-8 or in Windows-1252). Each run reports the peak memory of the process during the run against
// the file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "common/Settings.h"
#include "platform/paths.h"

namespace {

enum Shape { Small = 0, LargeUtf8 = 1, Large1252 = 2 };

QByteArray SettingsBytes(Shape shape) {
  QByteArray bytes = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) bytes += QByteArray(d.key) + "=" + d.value + "\r\n";
  if (shape == Small) return bytes;
  const QByteArray accent = shape == Large1252 ? "\xE9" : "\xC3\xA9";
  bytes.reserve(50 << 20);
  for (int n = 0; bytes.size() < (50 << 20); ++n)
    bytes += "copied" + QByteArray::number(n) + "=a value caf" + accent + " of some other program\r\n";
  return bytes;
}

// A program folder holding the settings file of the shape; each Fresh() puts it there anew, as a
// file no reader of this process has seen. The file's bytes are kept on disk only, so that the
// memory a run reports is the reader's and the writer's.
struct Folder {
  explicit Folder(Shape shape) {
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    QFile f(dir.filePath("source"));
    f.open(QIODevice::WriteOnly);
    const QByteArray bytes = SettingsBytes(shape);
    f.write(bytes);
    size = bytes.size();
    f.close();
    Fresh();
  }
  void Fresh() const {
    const QString staged = dir.filePath("fresh");
    QFile::remove(staged);
    QFile::copy(dir.filePath("source"), staged);
    QFile::remove(SettingsFile);
    QFile::rename(staged, SettingsFile);
    // A program starts on a file that has stood a while: one changed within the last second may
    // change again unseen, so readers look at it again at each read until then.
    QThread::msleep(1100);
  }
  QTemporaryDir dir;
  qint64 size = 0;
};

// The peak memory of the process is counted from here on (the kernel's high-water mark is set back
// to what the process holds now), so that a run does not report an earlier run's peak.
void StartCountingMemory() {
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void ReportMemory(benchmark::State& state, const Folder& folder) {
  double peakKB = 0;
  QFile status("/proc/self/status");
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) peakKB = line.mid(6).trimmed().split(' ').value(0).toDouble();
  state.counters["fileMB"] = double(folder.size) / (1 << 20);
  state.counters["peakMB"] = peakKB / 1024;
}

// What a program's start reads: every key of the table, typed.
void ReadEveryKey() {
  for (const auto& d : common::DefaultSettings()) benchmark::DoNotOptimize(common::SettingText(d.key));
}

void ReadAtStart(benchmark::State& state) {
  const Folder folder(Shape(state.range(0)));
  ReadEveryKey();  // what an earlier run left read goes
  StartCountingMemory();
  for (auto _ : state) {
    state.PauseTiming();
    folder.Fresh();
    state.ResumeTiming();
    ReadEveryKey();
  }
  ReportMemory(state, folder);
}
BENCHMARK(ReadAtStart)->Arg(Small)->Arg(LargeUtf8)->Arg(Large1252)->Iterations(3)->Unit(benchmark::kMillisecond);

// One Save of the settings dialog: every key of the table written in one replacement, one of them
// new, then read back by the host that applies them.
void Save(benchmark::State& state) {
  const Folder folder(Shape(state.range(0)));
  ReadEveryKey();  // what an earlier run left read goes
  StartCountingMemory();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Fresh();
    ReadEveryKey();
    QList<std::pair<QString, QString>> keys;
    for (const auto& d : common::DefaultSettings()) keys.append(std::pair<QString, QString>(d.key, d.value));
    keys.append(std::pair<QString, QString>("bench", QString::number(++round) + " caf\u00e9"));
    state.ResumeTiming();
    if (!WriteIniAll(keys)) state.SkipWithError("the settings file could not be written");
    ReadEveryKey();
  }
  ReportMemory(state, folder);
}
BENCHMARK(Save)->Arg(Small)->Arg(LargeUtf8)->Arg(Large1252)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
