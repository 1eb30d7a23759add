#include "tests/support/Launcher.h"

#include <QPoint>
#include <cstdlib>

namespace harness {
namespace {
constexpr QPoint kBar(23, 15);
constexpr int kOpenWidth = 4710 / 15;
}  // namespace

QString OpenActions(const XSession& x, const Program& tavrino, qreal scale) {
  // Waits are generous: on a busy machine a program may take many seconds to start and draw.
  const QString launcher = x.waitForWindow(tavrino.pid(), "", 30000);
  const QPoint bar = kBar * scale;
  // A fractional scale rounds the bar's place and width either way.
  auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  if (!WaitUntil([&] { return (x.framePlace(launcher) - bar).manhattanLength() <= 2; }, 20000)) return {};
  auto open = [&] { return near(x.size(launcher).width(), qRound(kOpenWidth * scale)); };
  auto click = [&](int px) {
    const QPoint at = x.framePlace(launcher) + QPoint(px, 21) * scale;
    x.tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  };
  // Each click is made once: a click that the user has to repeat is a fault.
  if (!open()) click(19);
  if (!WaitUntil(open, 15000)) return {};
  click(271);
  return x.waitForWindow(tavrino.pid(), "   ACTIONS", 30000);
}

}  // namespace harness
