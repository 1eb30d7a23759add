// Tavrino's Actions window: one tick of its clock with no records and with 6000 records today
// (the tick must not grow with the day), on a pinned and on the running clock, and loading 6000
// records into the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/scheduler/DayFixture.h"
#include "common/INIFunctions.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tavrino/frmMain.h"

namespace {

const QDateTime kMoment(QDate(2024, 3, 28), QTime(10, 0, 20));

// The Actions window of a program folder holding `records` records today, after its start-up.
class Window {
 public:
  explicit Window(int records) {
    bench::WriteDayFixture({dir_.path(), kMoment.date(), records, -1, kMoment.time().hour()});
    platform::SetProgramFolder(dir_.path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetClock(kMoment);
    form_.emplace();
    form_->Form_Load();
    form_->Form_Activate();
    form_->Timer1_Tick();
    form_->Timer2_Tick();
  }
  ~Window() {
    form_.reset();
    platform::ReleaseClock();
  }
  tavrino::frmMain& form() { return *form_; }

 private:
  QTemporaryDir dir_;
  std::optional<tavrino::frmMain> form_;
};

void ClockTick(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  for (auto _ : state) window.form().Timer1_Tick();
  state.counters["rows"] = window.form().List[1]->topLevelItemCount();
}
BENCHMARK(ClockTick)->Arg(0)->Arg(6000)->Unit(benchmark::kMicrosecond);

// The same tick on the running clock of the machine, as the program waits: most ticks fall inside
// the minute already shown. The first tick moves the window to the real today.
void ClockTickRunningClock(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  platform::ReleaseClock();
  window.form().Timer1_Tick();
  for (auto _ : state) window.form().Timer1_Tick();
  state.counters["rows"] = window.form().List[1]->topLevelItemCount();
}
BENCHMARK(ClockTickRunningClock)->Arg(0)->Arg(6000)->Unit(benchmark::kMicrosecond);

void LoadIntoWindow(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  for (auto _ : state) window.form().RunEngine([](auto& engine) { engine.ReloadToday(); });
  state.counters["rows"] = window.form().List[1]->topLevelItemCount();
}
BENCHMARK(LoadIntoWindow)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
