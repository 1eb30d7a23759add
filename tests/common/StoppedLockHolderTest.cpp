// A program stopped amid its settings write (SIGSTOP) holds the settings file's lock: the programs
// that want to write meanwhile say so and change nothing, and end at once when asked to close.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/Harness.h"

namespace {

using harness::Program;
using harness::ProgramFolder;

// A child that takes the folder's lock, as a settings write does, and stops itself there.
class StoppedWriter {
 public:
  explicit StoppedWriter(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      ::raise(SIGSTOP);
      ::_exit(0);
    }
    int status = 0;
    stopped_ = pid_ > 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  ~StoppedWriter() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Stopped() const { return stopped_; }

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

TEST(StoppedLockHolder, NotebookAndCalmoroSaySoAndEndAtOnceWhenAskedToClose) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Tavrino");
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  const QByteArray stored = folder.readFile("Brovik_Studio.INI");
  StoppedWriter writer(folder.path());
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
