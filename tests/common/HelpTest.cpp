// The help file, the F1 key and the top-most band.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "common/Help.h"
#include "common/HelpKey.h"
#include "common/MdlGetSys.h"
#include "platform/paths.h"
#include "tests/common/OpenedUrls.h"

namespace {

// Points the program folder at a fresh temporary folder for each test and sets it back to empty
// afterwards. opened.urls holds what ShowHelp asked to open.
class HelpFile : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(folder.path()); }
  void TearDown() override { platform::SetProgramFolder({}); }
  // An empty file is enough: only its presence in the program folder is checked.
  void PutHelpFile() {
    QFile help(folder.filePath("Help.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  }
  QTemporaryDir folder;
  OpenedUrls opened;
};

TEST_F(HelpFile, OpensTheProgramFoldersHelpFileAndNothingWhenItIsMissing) {
  // Without the file, nothing is opened.
  common::ShowHelp();
  EXPECT_TRUE(opened.urls.isEmpty());
  PutHelpFile();
  common::ShowHelp();
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath("Help.chm"))});
}

TEST_F(HelpFile, F1ReleasedInTheFormOpensItOnce) {
  PutHelpFile();
  QWidget form, other;
  auto* box = new QLineEdit(&form);
  (new QVBoxLayout(&form))->addWidget(box);
  common::BindHelpKey(&form);
  form.show();
  other.show();

  // The key goes to the line edit inside the form, so the binding must catch keys sent to the
  // form's children.
  QTest::keyPress(box, Qt::Key_F1);
  EXPECT_TRUE(opened.urls.isEmpty()) << "pressing is not enough";
  QTest::keyRelease(box, Qt::Key_F1);
  EXPECT_EQ(opened.urls.size(), 1);
  // Another key in the form and F1 in a window that was not bound add nothing.
  QTest::keyRelease(&form, Qt::Key_F2);
  QTest::keyRelease(&other, Qt::Key_F1);
  EXPECT_EQ(opened.urls.size(), 1);
}

TEST(Topmost, JoinsAndLeavesTheBandWhereItStandsWithoutTakingTheFocus) {
  QWidget active, form;
  form.setGeometry(120, 90, 200, 150);
  form.show();
  active.show();
  active.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
  const QRect where = form.geometry();

  for (int round = 0; round < 2; ++round) {  // the second time it is top-most already
    common::SetTopmost(&form);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(), where);
    // Lets any activation the change asked for arrive before the active window is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &active);
  }
  common::SetNotTopmost(&form);
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.geometry(), where);
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
