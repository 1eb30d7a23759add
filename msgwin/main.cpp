// Stand-in for an outside message-window program: shows the message line of "m.rdf" (or the one its
// standard input brings, where that file could not be written) and ends.
// Each message starts the program anew; the first start shows its message and those of the later
// starts, which hand theirs over to it and end, and what a first start that died still showed.
#include <QApplication>

#include "msgwin/MessageHost.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/windowsystem.h"

#ifdef MSGWIN_SCROLLS
constexpr auto kKind = msgwin::WindowKind::Scrolling;
const char* const kProgram = "m";
#else
constexpr auto kKind = msgwin::WindowKind::Fitted;
const char* const kProgram = "m2";
#endif

int main(int argc, char** argv) {
  platform::GiveBackLargeBlocks();
  std::vector<msgwin::HeldMessage> held;
  std::unique_ptr<platform::HandOverPoint> point;
  msgwin::ShownMessages shown;
  if (auto resumed = msgwin::ResumedFrom(argc, argv)) {
    point = std::move(resumed->point);
    held = std::move(resumed->held);
    if (point) shown = msgwin::ShownMessages(kProgram);
  } else {
    // Read before anything else: the next message replaces the file in a moment.
    const bool onInput = argc == 2 && QString::fromLocal8Bit(argv[1]) == msgwin::kMessageOnInput;
    const auto line = onInput ? platform::ReadFedInput(platform::kLongestHandOver)
                              : msgwin::ReadMessageBytes(platform::InProgramFolder("m.rdf"));
    if (!line || !msgwin::ReadMessageLine(*line)) return 0;  // nothing to show: end quietly
    msgwin::Start start = msgwin::HandOverOrTake(kProgram, *line);
    if (start.handed) return 0;
    point = std::move(start.point);
    // Only the holder of the point keeps what it shows; what is kept when it takes the point was
    // left on screen by a holder that died.
    if (point) {
      shown = msgwin::ShownMessages(kProgram);
      held = shown.Left(platform::NowMSecs());
    }
    held.push_back(shown.Keep(*line));
  }
  if (!msgwin::WaitForTheDisplay(argc, argv, point.get(), shown, held)) return platform::kNoXServerStatus;
  std::optional<msgwin::ResumeIfRefused> resume(std::in_place, argv[0], point.get(), held);
  QApplication app(argc, argv);
  resume.reset();
  platform::UseDesignFonts();

  msgwin::MessageHost host(kKind, std::move(point), std::move(shown));
  // The host alone ends the program, once it has freed its point: a message handed over while the
  // last window closes is still shown.
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&host, &msgwin::MessageHost::finished, &app, &QCoreApplication::quit);
  for (msgwin::HeldMessage& message : held) host.Show(std::move(message));
  held.clear();
  host.EndIfEmpty();
  if (host.Windows().isEmpty()) return 0;
  return app.exec();
}
