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
  QString actions;
  for (int attempt = 0; attempt < 8 && actions.isEmpty(); ++attempt) {
    if (!open()) click(19);
    if (!WaitUntil(open, 5000)) continue;
    click(271);
    actions = x.waitForWindow(tavrino.pid(), "   ACTIONS", 5000);
  }
  return actions;
}

}  // namespace harness
