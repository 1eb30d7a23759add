// A program stopped amid its settings write (SIGSTOP) holds the settings file's lock: the programs
// that want to write meanwhile say so and change nothing, and end at once when asked to close.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/Harness.h"
#include "tests/support/StoppedHolder.h"

namespace {

using harness::Program;
using harness::ProgramFolder;

TEST(StoppedLockHolder, NotebookAndCalmoroSaySoAndEndAtOnceWhenAskedToClose) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  const QByteArray stored = folder.readFile("Brovik_Studio.INI");
  // A settings write stopped while it holds the lock.
  harness::StoppedHolder writer(folder.path());
  ASSERT_TRUE(writer.Stopped());
  QTemporaryDir cache;  // no font cache lock shared with anything stopped
  const QStringList environment{"XDG_CACHE_HOME=" + cache.path()};
  Program notebook(folder, "Notebook", std::nullopt, environment);
  Program calmoro(folder, "Calmoro", std::nullopt, environment);
  ASSERT_TRUE(notebook.waitUntilReady());
  ASSERT_TRUE(calmoro.waitUntilReady());
  QThread::msleep(700);  // past the start-up load
  // Asked to close, each writes its positions: the write gives up on the lock at once, says so, and
  // the program ends.
  QElapsedTimer closing;
  closing.start();
  notebook.terminate();
  calmoro.terminate();
  EXPECT_TRUE(notebook.waitForExit(4000));
  EXPECT_TRUE(calmoro.waitForExit(4000));
  EXPECT_LT(closing.elapsed(), 4000);
  for (Program* program : {&notebook, &calmoro}) {
    const QString said = QString::fromUtf8(program->output());
    EXPECT_TRUE(said.contains("The settings file could not be written: " + folder.file("Brovik_Studio.INI")))
        << said.toStdString();
  }
  EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), stored) << "nothing changes while the lock is held";
}

}  // namespace
