// A message box the design gives an empty title shows none under a real X server: on X11 the
// window system would otherwise fill the empty title with the program's name.
#include <gtest/gtest.h>

#include "platform/units.h"
#include "tests/support/Harness.h"
#include "tests/support/XServer.h"

namespace {

// The Editor's "Delete all list" on an empty list answers "The list is empty!" in a box with an
// empty title.
TEST(MessageBoxTitle, AnEmptyTitleStaysEmptyOnX11) {
  const harness::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb starts a display";
  harness::ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"fsrebig", "0"}, {"lpo", "0"}, {"tpo", "0"}});
  QStringList environment = x.environment();
  environment << "SUITE_MSGBOX_LOG=";  // a real box, not the log that answers for it
  harness::Program editor(folder, "Editor", std::nullopt, environment);
  const auto window = x.windowOf(editor.pid());
  ASSERT_TRUE(window) << "the Editor's window is shown";
  const QString deleteAll = QString::number(platform::TwipsToPixels(4740 + 720));
  const QString buttonRow = QString::number(platform::TwipsToPixels(6240 + 165));
  ASSERT_TRUE(x.xdotool({"mousemove", "--window", *window, deleteAll, buttonRow, "click", "1"}));
  QStringList names;
  harness::WaitUntil(
      [&] {
        names.clear();
        const auto found = x.xdotool({"search", "--onlyvisible", "--pid", QString::number(editor.pid())});
        for (const QString& w : found.value_or(QString()).split('\n', Qt::SkipEmptyParts))
          names << x.xdotool({"getwindowname", w}, 2000).value_or("?");
        return names.size() >= 2;
      },
      10000);
  // Names as xdotool reports them, blanks trimmed: the main window's "   EDITOR" and the box's blank.
  EXPECT_TRUE(names.contains("EDITOR")) << names.join('|').toStdString();
  EXPECT_TRUE(names.contains(QString())) << "the box shows no title";
  EXPECT_FALSE(names.contains("Editor")) << "the box does not carry the program's name";
  editor.terminate();
  EXPECT_TRUE(editor.waitForExit());
}

}  // namespace
