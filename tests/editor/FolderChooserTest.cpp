// The real folder chooser of the exchange dialogs, driven by the keys and clicks of a user.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/FolderBrowse.h"

namespace {

class FolderChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    for (const char* name : {"alpha", "alpine", "beta", "beta/inner"}) ASSERT_TRUE(QDir(root.path()).mkpath(name));
  }

  // Opens the chooser in the root folder, lets `act` work on it once its view has filled, and
  // returns what the chooser returned.
  QString Choose(const std::function<void(QFileDialog&, QLineEdit&)>& act) {
    bool acted = false;
    std::function<void()> whenShown = [&] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!chooser) {
        QTimer::singleShot(20, whenShown);
        return;
      }
      auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) {
        chooser->reject();
        return;
      }
      acted = true;
      act(*chooser, *edit);
      // A chooser the act left open is closed, so the test never hangs.
      QTimer::singleShot(5000, chooser, [chooser] { chooser->reject(); });
    };
    QTimer::singleShot(0, whenShown);
    const QString result = editor::BrowseForFolder(nullptr, "Please select a folder.", root.path());
    EXPECT_TRUE(acted);
    return result;
  }

  static void Type(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.clear();
    QTest::keyClicks(&edit, text);
  }

  static QPushButton* ChooseButton(QFileDialog& chooser) {
    auto* box = chooser.findChild<QDialogButtonBox*>("buttonBox");
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
  }

  QString In(const QString& name) const { return QDir::cleanPath(root.path() + "/" + name); }

  QTemporaryDir root;
};

// Whatever the view shows, or the completion list offers while it is open, the folder typed in
// full is the one chosen.
TEST_F(FolderChooser, TheTypedFolderIsTheOneChosen) {
  struct Case {
    const char* typed;
    bool clickChoose;  // else Return in the name box
  };
  for (const Case& c :
       {Case{"alpha", false}, Case{"alpha", true}, Case{"beta/inner", false}, Case{"beta/inner", true}}) {
    SCOPED_TRACE(c.typed);
    const QString typed = In(c.typed);
    const QString chosen = Choose([&](QFileDialog& chooser, QLineEdit& edit) {
      Type(edit, typed);
      QTest::qWait(50);  // the completion list opens meanwhile
      if (c.clickChoose) {
        QPushButton* choose = ChooseButton(chooser);
        ASSERT_NE(choose, nullptr);
        choose->click();
      } else {
        QTest::keyClick(&edit, Qt::Key_Return);
      }
    });
    EXPECT_EQ(QDir::cleanPath(chosen).toStdString(), typed.toStdString());
  }
}

// A name typed without its path is taken inside the folder the chooser shows.
TEST_F(FolderChooser, ANameIsTakenInTheShownFolder) {
  const QString chosen = Choose([](QFileDialog&, QLineEdit& edit) {
    Type(edit, "beta");
    QTest::keyClick(&edit, Qt::Key_Return);
  });
  EXPECT_EQ(QDir::cleanPath(chosen).toStdString(), In("beta").toStdString());
}

}  // namespace
