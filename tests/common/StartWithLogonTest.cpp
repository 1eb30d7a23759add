// The autostart switch and the menu item that toggles it, against a temporary config folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "common/RunMenu.h"
#include "common/mStartUp.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/support/Harness.h"

namespace {

using common::IsRunAtStartup;
using common::SetRunAtStartup;

class StartWithLogon : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old value is kept so that TearDown can put it back; otherwise later tests in the same
    // process would look for autostart entries in a temporary folder that no longer exists.
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    platform::SetProgramFolder(programFolder.path());
    // Each box's text is recorded and answered with Ok, so no box waits for an answer, and the
    // tests can compare exactly which errors were reported.
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes << call.text;
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::SetProgramFolder({});
    // RunMenuGuard is global, and AClickWhileTheMarkIsBeingPutDoesNothing sets it to -1, so it is
    // reset here for the tests that follow.
    common::RunMenuGuard = 0;
    qputenv("XDG_CONFIG_HOME", oldConfig_);
  }
  // The tests expect a switched-on name to be stored as autostart/<name>.desktop under the
  // redirected config home.
  QString entry() const { return config.filePath("autostart/Tavrino.desktop"); }
  QByteArray entryBytes() const {
    QFile f(entry());
    // A missing or unreadable entry yields empty bytes, so a comparison fails instead of the test
    // stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Makes the config folder a plain file, so the autostart folder cannot be made inside it.
  void BlockConfigFolder() {
    // The folder is removed first so that a plain file can be created at the same path.
    ASSERT_TRUE(QDir(config.path()).removeRecursively());
    QFile blocker(config.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  QTemporaryDir config;
  // Through this blank, the Exec check in the first test proves that the program path is written
  // inside quotes.
  QTemporaryDir programFolder{QDir::tempPath() + "/prog folder XXXXXX"};  // a blank, as real folders may have
  QStringList boxes;

 private:
  QByteArray oldConfig_;
};

TEST_F(StartWithLogon, OnWritesAnEntryStartingTavrinoByItsQuotedPathAndOffRemovesIt) {
  EXPECT_FALSE(IsRunAtStartup("Tavrino"));
  SetRunAtStartup("Tavrino", programFolder.path(), true);
  const QByteArray written = entryBytes();
  SetRunAtStartup("Tavrino", programFolder.path(), true);  // twice: the same entry
  EXPECT_EQ(entryBytes(), written);
  EXPECT_TRUE(IsRunAtStartup("Tavrino"));
  EXPECT_TRUE(written.contains("[Desktop Entry]\n"));
  EXPECT_TRUE(written.contains("\nType=Application\n"));
  EXPECT_TRUE(written.contains("\nName=Tavrino\n"));
  // The stored text is printed on failure, so a wrongly quoted Exec line can be seen as written.
  EXPECT_TRUE(written.contains("\nExec=\"" + programFolder.path().toUtf8() + "/Tavrino\"\n")) << written.constData();

  SetRunAtStartup("Tavrino", programFolder.path(), false);
  EXPECT_FALSE(QFile::exists(entry()));
  EXPECT_FALSE(IsRunAtStartup("Tavrino"));
  SetRunAtStartup("Tavrino", programFolder.path(), false);  // nothing to remove: no error
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(StartWithLogon, AnEntryPointingElsewhereStillCountsAsSetAndEachNameHasItsOwn) {
  ASSERT_TRUE(QDir(config.path()).mkpath("autostart"));
  QFile other(entry());
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("[Desktop Entry]\nExec=/usr/bin/true\n");
  other.close();
  EXPECT_TRUE(IsRunAtStartup("Tavrino"));
  EXPECT_FALSE(IsRunAtStartup("Tavrino2"));
  SetRunAtStartup("Tavrino2", programFolder.path(), true);
  EXPECT_TRUE(QFile(config.filePath("autostart/Tavrino2.desktop")).exists());
}

TEST_F(StartWithLogon, AFolderThatCannotBeMadeIsToldAsOpeningTheKey) {
  struct Case {
    const char* name;
    std::function<void()> block;
    int code;
  };
  // Each way of blocking the folder comes with the errno the box must name, for example "Error " +
  // ENOTDIR + " opening key\r\n" when the config folder is a file.
  const Case cases[] = {
      {"config folder is a file", [this] { BlockConfigFolder(); }, ENOTDIR},
      {"config folder is read-only",
       [this] { QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::ExeOwner); }, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.code == EACCES && geteuid() == 0) continue;  // permissions do not stop root
    c.block();
    boxes.clear();
    SetRunAtStartup("Tavrino", programFolder.path(), true);
    EXPECT_EQ(boxes, QStringList{"Error " + QString::number(c.code) + " opening key\r\n"});
    EXPECT_FALSE(IsRunAtStartup("Tavrino"));
    // This undoes either block before the next case: a blocking file is removed, the folder exists
    // again, and its owner regains read, write and execute, which the later case and
    // QTemporaryDir's cleanup both need.
    QFile::remove(config.path());
    QDir().mkpath(config.path());
    QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

TEST_F(StartWithLogon, AnEntryThatCannotBeWrittenIsToldAsSettingTheKey) {
  // A folder named Tavrino.desktop stands where the entry goes, so the write fails; its errno is
  // not fixed, so any positive code is accepted.
  ASSERT_TRUE(QDir().mkpath(entry()));  // a folder stands where the entry goes
  SetRunAtStartup("Tavrino", programFolder.path(), true);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(QRegularExpression("^Error [1-9][0-9]* setting key\r\n$").match(boxes[0]).hasMatch())
      << boxes[0].toStdString();
}

// Binds the menu action to the name "Tavrino" on top of the redirected config folder and recorded
// boxes.
class RunMenu : public StartWithLogon {
 protected:
  void SetUp() override {
    StartWithLogon::SetUp();
    // Binding happens after the base SetUp, so anything it reads already sees the temporary config
    // home.
    common::BindRunMenu(&menu, mnuActivate, "Tavrino");
  }
  void OpenMenu() {
    // The menu is popped up and hidden at once, so that whatever runs on opening runs without an
    // event loop holding the menu open.
    menu.popup(QPoint(10, 10));
    menu.hide();
  }
  QMenu menu;
  // This member is initialised after menu because it is declared after it, which is the order the
  // addAction call needs.
  QAction* mnuActivate = menu.addAction("Activate when Windows start");
};

TEST_F(RunMenu, TheMarkShowsTheEntryWhenTheMenuOpensAndAClickFlipsBoth) {
  OpenMenu();
  EXPECT_FALSE(mnuActivate->isChecked());

  mnuActivate->trigger();
  EXPECT_TRUE(mnuActivate->isChecked());
  EXPECT_TRUE(entryBytes().contains("Exec=\"" + programFolder.path().toUtf8() + "/Tavrino\""));

  // Another program switched it off meanwhile: the next opening shows that.
  SetRunAtStartup("Tavrino", programFolder.path(), false);
  OpenMenu();
  EXPECT_FALSE(mnuActivate->isChecked());

  // Two clicks switch the entry on and then off again, so both the mark and the entry end switched
  // off.
  mnuActivate->trigger();
  mnuActivate->trigger();
  EXPECT_FALSE(mnuActivate->isChecked());
  EXPECT_FALSE(IsRunAtStartup("Tavrino"));
}

TEST_F(RunMenu, AClickWhileTheMarkIsBeingPutDoesNothing) {
  common::RunMenuGuard = -1;
  mnuActivate->trigger();
  EXPECT_FALSE(mnuActivate->isChecked());
  EXPECT_FALSE(IsRunAtStartup("Tavrino"));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RunMenu, AFailedSwitchLeavesTheMarkFlippedUntilTheMenuOpensAgain) {
  BlockConfigFolder();
  mnuActivate->trigger();
  EXPECT_EQ(boxes.size(), 1);
  // The failed switch still leaves the mark flipped; only the next opening brings the mark back in
  // line with IsRunAtStartup.
  EXPECT_TRUE(mnuActivate->isChecked());
  OpenMenu();
  EXPECT_FALSE(mnuActivate->isChecked());
}

// On a full disk the entry cannot be written: the box tells the error, no empty entry is left, and
// the menu shows no mark when it opens again.
TEST_F(RunMenu, OnAFullDiskTheSwitchSaysSoAndLeavesNoEntry) {
  {
    // The limit lasts only for this block, so the checks and the menu opening after it run without
    // it; the expected EFBIG comes from the write that exceeds it.
    const harness::FileSizeLimit full(32);
    mnuActivate->trigger();
  }
  EXPECT_EQ(boxes, QStringList{"Error " + QString::number(EFBIG) + " setting key\r\n"});
  EXPECT_FALSE(QFile::exists(entry()));
  OpenMenu();
  EXPECT_FALSE(mnuActivate->isChecked());
}

}  // namespace
