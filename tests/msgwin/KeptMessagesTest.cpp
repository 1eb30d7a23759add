// What the host of "m" and "m2" keeps in the runtime folder while its windows are on screen, and how
// the next host shows what a dead one left.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "msgwin/MessageHost.h"
#include "msgwin/ShownMessages.h"
#include "platform/clock.h"
#include "tests/msgwin/MessageLines.h"

using msgwin::HeldMessage;
using msgwin::ShownMessages;
using msgwin_tests::Line;

namespace {

// The runtime folder of a new login, the test's own; the clock stands still.
class KeptMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    platform::SetClock(QDateTime::fromMSecsSinceEpoch(kNow));
  }
  void TearDown() override {
    platform::ReleaseClock();
    if (before_.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", before_);
  }

  // The files of the program's store, by name.
  QStringList Stored() const {
    const QStringList folders = QDir(runtime_.path()).entryList({"m2-*.shown"}, QDir::Dirs);
    return folders.isEmpty() ? QStringList() : QDir(runtime_.filePath(folders[0])).entryList(QDir::Files, QDir::Name);
  }
  QString StoreFolder() const {
    const QStringList folders = QDir(runtime_.path()).entryList({"m2-*.shown"}, QDir::Dirs);
    return folders.isEmpty() ? QString() : runtime_.filePath(folders[0]);
  }

  static constexpr qint64 kNow = 1'710'496'800'000;  // 15 March 2024, 10:00 UTC
  QTemporaryDir runtime_;
  QByteArray before_;
};

TEST_F(KeptMessages, WhatADeadHostStillShowedIsLeftInOrderAndNothingElse) {
  {
    ShownMessages host("m2");
    HeldMessage waiting = host.Keep("waiting for the display");
    HeldMessage open = host.Keep("open for a minute more");
    host.Shown(open, kNow + 60000);
    HeldMessage over = host.Keep("its minute ran out");
    host.Shown(over, kNow - 1);
    HeldMessage closed = host.Keep("closed by the user");
    host.Remove(closed.entry);
    HeldMessage stays = host.Keep("stays until closed");
    host.Shown(stays, 0);
    ASSERT_FALSE(waiting.entry.isEmpty());
    QFile stray(StoreFolder() + "/" + waiting.entry + ".XyZ123");  // a write the host died in
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    QFile damaged(StoreFolder() + "/0000000000001-1-1");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not an entry");
  }  // the host dies: nothing of it goes

  const std::vector<HeldMessage> left = ShownMessages("m2").Left(kNow);
  std::vector<std::pair<QByteArray, qint64>> got;
  for (const HeldMessage& held : left) got.emplace_back(held.line, held.closesAt);
  const std::vector<std::pair<QByteArray, qint64>> expected = {
      {"waiting for the display", 0}, {"open for a minute more", kNow + 60000}, {"stays until closed", 0}};
  EXPECT_EQ(got, expected);
  QStringList entries;
  for (const HeldMessage& held : left) entries << held.entry;
  EXPECT_EQ(Stored(), entries) << "what is left stays kept until shown and closed; the rest goes";
}

// Where the store cannot be had, messages show all the same; in a shared temp folder a name another
// user took, or a folder others may enter, is never used.
TEST_F(KeptMessages, AStoreThatCannotBeHadKeepsNothingAndShowsAllTheSame) {
  { ShownMessages probe("m2"); }  // makes the store, to learn its name
  const QString folder = StoreFolder();
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(QDir().rmdir(folder));
  const auto aFile = [&] { QFile(folder).open(QIODevice::WriteOnly); };
  const auto anOpenFolder = [&] {
    QDir().mkdir(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther);
  };
  QTemporaryDir elsewhere;
  const auto aLink = [&] { QFile::link(elsewhere.path(), folder); };
  for (const std::function<void()>& taken :
       {std::function<void()>(aFile), std::function<void()>(anOpenFolder), std::function<void()>(aLink)}) {
    taken();
    ShownMessages host("m2");
    const HeldMessage held = host.Keep(Line());
    EXPECT_TRUE(held.entry.isEmpty());
    EXPECT_TRUE(QDir(folder).isEmpty()) << "nothing is written into a folder others may enter or another's link";
    EXPECT_TRUE(host.Left(kNow).empty());
    msgwin::MessageHost shower(msgwin::WindowKind::Fitted, nullptr, std::move(host));
    shower.Show(held);
    EXPECT_EQ(shower.Windows().size(), 1);
    QFile::remove(folder);
    QDir().rmdir(folder);
  }
}

// A window shown again closes when it would have; a window shown for the first time notes when it
// closes; either entry goes with its window, and the store with the host's last window.
TEST_F(KeptMessages, AWindowShownAgainKeepsItsTimeAndItsEntryGoesWithIt) {
  {
    ShownMessages dead("m2");
    HeldMessage tea = dead.Keep(Line("Tea", "1"));
    dead.Shown(tea, kNow + 20000);
    HeldMessage cake = dead.Keep(Line("Cake", "1"));
    dead.Shown(cake, kNow + 10 * 3600000);  // shown before the clock was set back ten hours
  }
  ShownMessages store("m2");
  std::vector<HeldMessage> left = store.Left(kNow);
  ASSERT_EQ(left.size(), 2u);
  left.push_back(store.Keep(Line("Coffee", "2")));
  msgwin::MessageHost host(msgwin::WindowKind::Fitted, nullptr, std::move(store));
  QSignalSpy finished(&host, &msgwin::MessageHost::finished);
  for (HeldMessage& held : left) host.Show(std::move(held));
  ASSERT_EQ(host.Windows().size(), 3);
  EXPECT_EQ(host.Windows()[0]->closeTimer().interval(), 20000);
  EXPECT_EQ(host.Windows()[1]->closeTimer().interval(), 60000) << "never longer than its own minute";
  EXPECT_EQ(host.Windows()[2]->closeTimer().interval(), 2 * 60000);
  const std::vector<HeldMessage> kept = ShownMessages("m2").Left(kNow);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[2].closesAt, kNow + 2 * 60000);

  for (int open = 3; open > 1; --open) {
    host.Windows()[0]->close();
    EXPECT_EQ(Stored().size(), open - 1);
  }
  host.Windows()[0]->close();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(StoreFolder().isEmpty()) << "the store goes with the host's last window";
}

// A window whose time ran out while no host lived shows no more.
TEST_F(KeptMessages, AWindowWhoseTimeRanOutMeanwhileIsNotShown) {
  ShownMessages store("m2");
  HeldMessage held = store.Keep(Line("Tea", "1"));
  store.Shown(held, kNow + 1000);
  platform::SetClock(QDateTime::fromMSecsSinceEpoch(kNow + 1000));
  msgwin::MessageHost host(msgwin::WindowKind::Fitted, nullptr, std::move(store));
  host.Show(held);
  EXPECT_TRUE(host.Windows().isEmpty());
  EXPECT_TRUE(Stored().isEmpty());
}

}  // namespace
