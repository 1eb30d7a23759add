// The window system a program runs on: X11 wherever an X server answers, whatever the session,
// unless the user named another platform; where none answers, the program says so in plain words
// and ends at once, instead of running half-working or waiting for a server that is not there.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/windowsystem.h"
#include "tests/msgwin/MessageLines.h"
#include "tests/msgwin/OnScreen.h"
#include "tests/support/Harness.h"

namespace {

// A display that no server stands behind (a stale value left by a session that ended).
const QString kGone = ":1999";

const char* const kEveryProgram[] = {"Tavrino", "Editor", "Notebook", "Calmoro", "Vistrel",
                                     "Set",     "Halvane", "m",       "m2"};

// Each program, the message windows too (a server that is gone is no server that is full, worth a
// wait), with DISPLAY naming a server that is gone and with none named, as a Wayland session may
// leave them; nothing in the program folder is written.
TEST(NoXServer, EveryProgramSaysSoAndEndsWritingNothing) {
  for (const QString& display : {kGone, QString()}) {
    for (const char* name : kEveryProgram) {
      SCOPED_TRACE(testing::Message() << name << " on \"" << display.toStdString() << "\"");
      harness::ProgramFolder folder;
      folder.writeFile("m.rdf", msgwin_tests::Line("Lost?", "0"));
      const QStringList before = QDir(folder.path()).entryList(QDir::Files);
      harness::Program run(folder, name, std::nullopt,
                           QStringList{display.isEmpty() ? "DISPLAY" : "DISPLAY=" + display, "QT_QPA_PLATFORM",
                                       "WAYLAND_DISPLAY=wayland-gone"} +
                               msgwin_tests::OwnRuntimeFolder(folder));
      ASSERT_TRUE(run.waitForExit(20000)) << "it waits for no server";
      EXPECT_EQ(run.exitCode(), platform::kNoXServerStatus);
      const QString said = QString::fromLocal8Bit(run.output());
      const QString why = display.isEmpty() ? "no X server is named (DISPLAY is not set)"
                                            : "no X server answers at the display \"" + display + "\"";
      EXPECT_TRUE(said.contains(QString(name) + " cannot show its windows: " + why)) << said.toStdString();
      EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    }
  }
}

// A platform the user named is the one the program runs on, whatever DISPLAY says.
TEST(NoXServer, APlatformTheUserNamedIsTaken) {
  harness::ProgramFolder folder;
  harness::Program set(folder, "Set", std::nullopt, {"DISPLAY=" + kGone, "QT_QPA_PLATFORM=offscreen"});
  EXPECT_TRUE(set.waitUntilReady()) << set.output().toStdString();
}

}  // namespace
