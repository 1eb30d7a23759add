#include "tests/support/Launcher.h"

#include <QPoint>

namespace harness {
namespace {
constexpr QPoint kBar(23, 15);
constexpr int kOpenWidth = 4710 / 15;
}  // namespace

QString OpenActions(const XSession& x, const Program& tavrino) {
  const QString launcher = x.waitForWindow(tavrino.pid(), "");
  if (!WaitUntil([&] { return x.framePlace(launcher) == kBar; }, 10000)) return {};
  auto open = [&] { return x.size(launcher).width() == kOpenWidth; };
  auto click = [&](int px) {
    x.tool("xdotool", {"mousemove", QString::number(kBar.x() + px), QString::number(kBar.y() + 21), "click", "1"});
  };
  // Each click is made once: a click that the user has to repeat is a fault.
  if (!open()) click(19);
  if (!WaitUntil(open, 5000)) return {};
  click(271);
  return x.waitForWindow(tavrino.pid(), "   ACTIONS", 10000);
}

}  // namespace harness
