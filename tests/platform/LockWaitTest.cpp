// Every lock is waited for with one limit: a holder stopped amid its write (SIGSTOP) makes the
// others give up within it, change nothing and say so; a holder that lets go ends the wait at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <thread>

#include "platform/filelock.h"
#include "platform/inifile.h"
#include "tests/support/StoppedHolder.h"

namespace {

class LockWait : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLockWaitLimit(std::chrono::milliseconds(700));
    ASSERT_TRUE(platform::IniWrite(settings, "Settings", "DIS", "1"));
    QFile(lists).open(QIODevice::WriteOnly);
  }
  void TearDown() override { platform::SetLockWaitLimit(std::chrono::seconds(10)); }

  QTemporaryDir dir;
  const QString settings = dir.filePath("Brovik_Studio.INI");
  const QString lists = dir.filePath("lists.lock");
};

// Runs the write on a thread of its own: a write that waits without limit fails the test, not hangs it.
bool WithinSeconds(int seconds, std::function<bool()> write) {
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> done = result->get_future();
  std::thread([result, write = std::move(write)] { result->set_value(write()); }).detach();
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the write still waits for the lock";
    return false;
  }
  return done.get();
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(LockWait, AStoppedHolderIsWaitedForOnlyUpToTheLimit) {
  {
    SCOPED_TRACE("the settings file's lock");
    harness::StoppedHolder holder(dir.path());
    ASSERT_TRUE(holder.Stopped());
    const QByteArray before = Bytes(settings);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(WithinSeconds(8, [&] { return platform::IniWrite(settings, "Settings", "lpo", "100"); }));
    EXPECT_FALSE(WithinSeconds(8, [&] {
      return platform::IniWriteMany(settings, "Settings", {{"lpo", "100"}, {"tpo", "200"}});
    }));
    EXPECT_GE(waited.elapsed(), 1300);
    EXPECT_LT(waited.elapsed(), 4000);
    EXPECT_EQ(Bytes(settings), before) << "nothing changes while another holds the lock";
    holder.End();
    EXPECT_TRUE(platform::IniWrite(settings, "Settings", "lpo", "100"));
  }
  {
    SCOPED_TRACE("the lists' lock");
    harness::StoppedHolder holder(lists);
    ASSERT_TRUE(holder.Stopped());
    QElapsedTimer waited;
    waited.start();
    platform::FileLock lock;
    EXPECT_EQ(lock.Take(lists, platform::LockWaitLimit()), platform::LockOutcome::Busy);
    EXPECT_FALSE(lock.Held());
    EXPECT_GE(waited.elapsed(), 600);
    EXPECT_LT(waited.elapsed(), 3000);
    holder.End();
    EXPECT_EQ(lock.Take(lists, platform::LockWaitLimit()), platform::LockOutcome::Held);
  }
}

// A holder that goes on and ends within the limit: the write follows at once, not at the limit.
TEST_F(LockWait, AHolderThatLetsGoEndsTheWaitAtOnce) {
  platform::SetLockWaitLimit(std::chrono::seconds(20));
  harness::StoppedHolder holder(dir.path());
  ASSERT_TRUE(holder.Stopped());
  std::thread goOn([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.End();
  });
  QElapsedTimer waited;
  waited.start();
  EXPECT_TRUE(platform::IniWrite(settings, "Settings", "lpo", "100"));
  goOn.join();
  EXPECT_LT(waited.elapsed(), 5000);
  EXPECT_EQ(platform::IniRead(settings, "Settings", "lpo"), "100");
}

// A lock file that cannot be used says why.
TEST_F(LockWait, ALockFileThatCannotBeUsedSaysWhy) {
  QFile::remove(lists);
  ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), lists));
  platform::FileLock lock;
  EXPECT_EQ(lock.Take(lists, platform::LockWaitLimit()), platform::LockOutcome::Unavailable);
  EXPECT_EQ(lock.Refusal(), "it is a symbolic link, which is not followed");
  EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));
}

// A close or a Save waits for the settings file's lock once: while the lock it waited for lives,
// every write of this program goes at once, under it, or gives up at once when another kept it.
TEST_F(LockWait, TheSettingsLockWaitedForOnceServesEveryWriteMeanwhile) {
  const auto set = [](const QString& value) {
    return [value](const std::optional<QString>&) -> std::optional<QString> { return value; };
  };
  {
    harness::StoppedHolder holder(dir.path());
    ASSERT_TRUE(holder.Stopped());
    const QByteArray before = Bytes(settings);
    const platform::IniLock kept(settings, platform::LockWaitLimit());
    EXPECT_TRUE(kept.Busy());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::IniWrite(settings, "Settings", "lpo", "1"));
    EXPECT_EQ(platform::IniUpdateAll(settings, "Settings", {{"lpo", set("1")}, {"tpo", set("2")}}),
              platform::IniOutcome::Busy);
    EXPECT_LT(clock.elapsed(), 300) << "a write under a wait that ran out waits no second time";
    EXPECT_EQ(Bytes(settings), before);
  }
  const platform::IniLock held(settings, platform::LockWaitLimit());
  ASSERT_FALSE(held.Busy());
  QElapsedTimer clock;
  clock.start();
  // Each change sees what the ones before it left, and the file is replaced once.
  EXPECT_EQ(platform::IniUpdateAll(settings, "Settings",
                                   {{"ediset", set("3")},
                                    {"ediset", [](const std::optional<QString>& now) -> std::optional<QString> {
                                       if (now == "3") return std::nullopt;
                                       return QStringLiteral("wrong");
                                     }},
                                    {"lpo", set("100")}}),
            platform::IniOutcome::Stored);
  EXPECT_EQ(platform::IniUpdateAll(settings, "Settings", {{"lpo", [](const auto&) { return std::nullopt; }}}),
            platform::IniOutcome::Left);
  EXPECT_TRUE(platform::IniWrite(settings, "Settings", "tpo", "200"));
  EXPECT_LT(clock.elapsed(), 300) << "this program's own lock is never waited for";
  EXPECT_EQ(Bytes(settings), "[Settings]\r\nDIS=1\r\nediset=3\r\nlpo=100\r\ntpo=200\r\n");
}

}  // namespace
