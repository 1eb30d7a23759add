// One step of a window on a program folder that holds a huge message, timed as the user waits for it:
//
//   huge_view STEP FOLDER yyyy-MM-ddThh:mm:ss
//
// STEP is where the huge message shows: notebook-due (Notebook's due-message box at the start-up
// load), notebook-pane (a click on its timeline row opens it in the pane), tavrino-due (the start-up
// load fires it and the Actions window shows it), tavrino-pane, editor-row (a click on its row in
// the Editor's Special day list) or vistrel-slide (the slide that shows it). Runs on the offscreen
// platform; prints the step's wall and CPU time in milliseconds, the characters its box holds, and
// the resident memory and its peak before and after the step, in MB.
// The folder must hold no "m" and "m2": the messages fired and the slides are not shown.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

#include "common/INIFunctions.h"
#include "dayview/frmMain.h"
#include "editor/frmMain.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tavrino/frmMain.h"
#include "slideshow/frmMain.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The process's resident memory now and at its peak, in MB.
std::pair<long, long> Memory() {
  long now = 0, peak = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "VmRSS: %ld", &now);
      std::sscanf(line, "VmHWM: %ld", &peak);
    }
    std::fclose(f);
  }
  return {now >> 10, peak >> 10};
}

// Runs the step with what it leaves to the event loop and a paint of the window.
void Timed(QWidget* window, const std::function<void()>& step, const common::MessageText* box) {
  const auto before = Memory();
  QElapsedTimer wall;
  wall.start();
  const double cpu = CpuMs();
  step();
  // The box shows its first part at once and takes the rest in while the window answers: the step
  // ends when it holds the whole message.
  while (!box->Loaded()) QApplication::processEvents();
  QApplication::processEvents();
  window->grab();
  const auto after = Memory();
  std::printf("%lld %.0f %d %ld %ld %ld %ld\n", static_cast<long long>(wall.elapsed()), CpuMs() - cpu,
              box->isVisible() ? box->document()->characterCount() - 1 : 0, before.first, before.second,
              after.first, after.second);
}

// The huge message is that of the record at this minute (so is an ordinary one in a folder without it).
const QString kHugeMinute = "01:14";

// A click on the first row of the list whose time column shows that minute.
void ClickHugeRow(QTreeWidget* list) {
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    if (!item->text(1).contains(kHugeMinute)) continue;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return;
  }
  std::fprintf(stderr, "no row of %s\n", qPrintable(kHugeMinute));
}

int Notebook(bool pane) {
  notebook::frmMain form;
  form.Form_Load();
  form.ShowBoth();
  form.Form_Activate();
  form.Timer1_Tick();
  if (!pane) {
    Timed(&form, [&] { form.Timer2_Tick(); }, form.Text[0]);
    return 0;
  }
  form.Timer2_Tick();
  Timed(&form, [&] { ClickHugeRow(form.List[1]); }, form.Text[1]);
  return 0;
}

int Tavrino(bool pane) {
  tavrino::frmMain form;
  form.Form_Load();
  form.Form_Activate();
  form.Timer1_Tick();
  if (!pane) {
    Timed(&form, [&] {
      form.Timer2_Tick();
      form.ShowBoth();
    }, form.Text[0]);
    return 0;
  }
  form.Timer2_Tick();
  form.ShowBoth();
  Timed(&form, [&] { ClickHugeRow(form.List[1]); }, form.Text[1]);
  return 0;
}

int Editor() {
  editor::frmMain form;
  form.show();
  form.pActiv();
  form.Timer2_Timer();
  form.cboDate->setCurrentText("Special day");
  Timed(&form, [&] { ClickHugeRow(form.List[12]); }, form.Text1);
  return 0;
}

int Vistrel() {
  slideshow::frmMain form;
  form.Form_Load();
  form.Form_Activate();
  form.show();
  form.Timer2_Tick();
  auto nextIsHuge = [&] {
    const slideshow::SlideShow& s = form.Show();
    return s.TodaySelected() < s.TodayList().size() && s.TodayList()[s.TodaySelected()].time.startsWith(kHugeMinute);
  };
  for (int i = 0; i < 2000 && !nextIsHuge(); ++i) form.Timer4_Tick();
  Timed(&form, [&] { form.Timer4_Tick(); }, form.Text[0]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::GiveBackLargeBlocks();  // as the programs do
  platform::UseDesignFonts();
  if (argc < 4) {
    std::fprintf(stderr, "usage: huge_view STEP FOLDER yyyy-MM-ddThh:mm:ss\n");
    return 2;
  }
  const QString step = argv[1];
  platform::SetProgramFolder(argv[2]);
  common::SetSettingsFileFromProgramFolder();
  platform::SetClock(QDateTime::fromString(argv[3], Qt::ISODate));
  platform::SetMsgBoxAnswerer([](const platform::MsgBoxCall&) { return QMessageBox::Ok; });
  if (step == "notebook-due" || step == "notebook-pane") return Notebook(step.endsWith("pane"));
  if (step == "tavrino-due" || step == "tavrino-pane") return Tavrino(step.endsWith("pane"));
  if (step == "editor-row") return Editor();
  if (step == "vistrel-slide") return Vistrel();
  std::fprintf(stderr, "unknown step %s\n", argv[1]);
  return 2;
}
