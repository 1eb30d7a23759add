// Halvane's two windows driven in-process: the first-run test, every step of the welcome, the
// hand-over to Tavrino, the hint window and "Okey". Timer handlers are called directly.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/support/Harness.h"
#include "tests/welcome/FirstRunExpected.h"
#include "welcome/Form1.h"
#include "welcome/frmRegion.h"

namespace {
using welcome::Form1;
using welcome::frmRegion;

// The offscreen platform complains about every fade step; nothing else is dropped.
const QtMessageHandler kPreviousHandler = qInstallMessageHandler(
    [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
      // Only messages with this prefix are dropped; all others go on to the handler that was
      // installed before.
      if (message.startsWith("This plugin does not support")) return;
      kPreviousHandler(type, context, message);
    });

// WindowText is the colour a QLabel draws its text in.
QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

class WelcomeWindows : public ::testing::Test {
 protected:
  // Points the program folder at a temporary folder and derives the settings file from it, so the
  // windows write there. Tavrino is replaced by a recorder whose launches appear in started().
  // Message boxes are answered Ok at once, and their texts are collected.
  WelcomeWindows() {
    platform::SetProgramFolder(folder.path());
    common::SetSettingsFileFromProgramFolder();
    folder.replaceWithRecorder("Tavrino");
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes << call.text;
      return QMessageBox::Ok;
    });
  }
  // Clears the answerer so that no later box calls into this destroyed fixture.
  ~WelcomeWindows() override { platform::SetMsgBoxAnswerer({}); }

  // The whole bar, tick by tick, as Timer2 and Timer1 would run it.
  void FillTheBar(frmRegion& window) {
    window.Timer2_Timer();
    for (int tick = 1; tick <= 10; ++tick) window.Timer1_Timer();
    QCoreApplication::processEvents();
  }

  harness::ProgramFolder folder;
  QStringList boxes;
  int ended = 0;
  // Handed to the windows as the program's way to end; the count shows whether it was called, and
  // how often.
  std::function<void()> end = [this] { ++ended; };
};

TEST_F(WelcomeWindows, RunsFromLoadToOkey) {
  frmRegion window(end);
  ASSERT_TRUE(window.Form_Load());
  window.show();
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.mask(), QRegion(0, 0, 600, 200, QRegion::Ellipse));
  // The offscreen screen is 800 pixels, or 12000 twips at 15 twips per pixel, so x = (6000 - 4522)
  // / 15 = 98 and y = (6000 - 1552) / 15 = 296.
  EXPECT_EQ(window.pos(), QPoint((12000 / 2 - 4522) / 15, (12000 / 2 - 1552) / 15));  // offscreen: 800 x 800
  EXPECT_TRUE(window.Timer2.isActive());
  EXPECT_EQ(window.Timer2.interval(), 300);
  EXPECT_FALSE(window.Timer1.isActive());

  // Timer2 fires once: it stops itself and starts Timer1 at 750 ms.
  window.Timer2_Timer();
  EXPECT_FALSE(window.Timer2.isActive());
  ASSERT_TRUE(window.Timer1.isActive());
  EXPECT_EQ(window.Timer1.interval(), 750);

  const QPoint textAt = window.ProgressBar1->Texto->pos();
  const QColor grey(64, 64, 64), red(255, 0, 0), blue(0, 0, 255), green(0, 192, 0);
  const QColor shadows[] = {red, red, red, blue, blue, green, green, green, green, green};
  EXPECT_EQ(TextColor(window.Label1[2]), grey);
  // Each tick adds 10. The shadow label turns red for ticks 1 to 3, blue for 4 and 5, and green
  // from 6. Tavrino is launched only at tick 6 (value 60), and the recorder's entry is polled for
  // instead of checked at once.
  for (int tick = 1; tick <= 10; ++tick) {
    EXPECT_TRUE(folder.started().isEmpty() || tick > 6) << tick;
    window.Timer1_Timer();
    EXPECT_EQ(window.ProgressBar1->AValue(), tick * 10);
    EXPECT_EQ(window.ProgressBar1->Texto->text(), QString::number(tick * 10) + "%");
    EXPECT_EQ(TextColor(window.Label1[2]), shadows[tick - 1]) << tick;
    EXPECT_EQ(TextColor(window.Label1[0]), QColor(Qt::white));
    if (tick == 6) {
      EXPECT_TRUE(harness::WaitUntil([&] { return folder.started() == QStringList{"Tavrino"}; }));
    }
  }
  // The 24 pt text is too high to be centred again: it never moves.
  EXPECT_EQ(window.ProgressBar1->Texto->pos(), textAt);
  EXPECT_EQ(window.Label1[0]->text(), "Redy to go");
  EXPECT_EQ(window.Label1[2]->text(), "Redy to go");
  EXPECT_EQ(window.Label1[1]->text(), "Settings");
  // Reaching 100 stops Timer1 and arms Timer3 at 850 ms, which opens the hint window.
  EXPECT_FALSE(window.Timer1.isActive());
  ASSERT_TRUE(window.Timer3.isActive());
  EXPECT_EQ(window.Timer3.interval(), 850);

  window.Timer3_Timer();
  Form1* hint = window.HintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(hint->pos(), QPoint(212, 310));  // (12000 - 5625) / 2 and (12000 - 2580) / 2 - 50 twips
  // The mask is a rounded rectangle: the middle of the top edge is inside it, and both corners are
  // outside.
  EXPECT_TRUE(hint->mask().contains(QPoint(187, 86)));
  EXPECT_FALSE(hint->mask().contains(QPoint(1, 1)));       // the corners are rounded off
  EXPECT_FALSE(hint->mask().contains(QPoint(373, 170)));
  EXPECT_TRUE(hint->mask().contains(QPoint(187, 1)));
  EXPECT_EQ(hint->Label1->text(),
            "Look at the top left corner of the desktop,\nthere will see the main button of the program.\n"
            "You can press onto its frame and drag it to a new place.");
  EXPECT_FALSE(hint->Command1->isVisible());
  ASSERT_TRUE(hint->Timer1.isActive());
  EXPECT_EQ(hint->Timer1.interval(), 300);

  hint->Timer1_Timer();  // the welcome window fades out and unloads
  EXPECT_FALSE(hint->Timer1.isActive());
  EXPECT_FALSE(window.isVisible());
  // The welcome window is hidden at its last fade step, one step above fully transparent; only
  // then does Okey appear, and the program has not ended yet.
  EXPECT_NEAR(window.windowOpacity(), 1 / 255.0, 0.002);
  EXPECT_TRUE(hint->Command1->isVisible());
  EXPECT_EQ(hint->Command1->text(), "Okey");
  EXPECT_EQ(ended, 0);

  // Okey ends the program once, swaps the text for the farewell, hides the button and leaves the
  // hint window at the second fade step.
  QTest::mouseClick(hint->Command1, Qt::LeftButton);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(hint->Label1->text(), "\nHave a good time.");
  EXPECT_TRUE(hint->Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(hint->Label1->font().pointSize(), 18);
  EXPECT_EQ(TextColor(hint->Label1), QColor(0, 0, 255));
  EXPECT_FALSE(hint->Command1->isVisible());
  EXPECT_NEAR(hint->windowOpacity(), 2 / 255.0, 0.002);
  EXPECT_EQ(folder.started(), QStringList{"Tavrino"});
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(WelcomeWindows, ProgressBarIsTheDesignedOne) {
  frmRegion window(end);
  const welcome::Rbarcontrol* bar = window.ProgressBar1;
  EXPECT_EQ(bar->size(), QSize(377, 57));
  EXPECT_EQ(bar->ABorderColor(), 8421504);
  EXPECT_EQ(bar->ABorderSizeExternal(), 35);
  EXPECT_EQ(bar->ABorderSizeInternal(), 1);
  EXPECT_EQ(bar->ATextSize(), 24);
  EXPECT_EQ(bar->ABarStyle(), 4);
  EXPECT_EQ(bar->AValue(), 0);
  EXPECT_EQ(bar->Texto->text(), "0%");
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(bar->Barra[i]->FillColor(), QColor(192, 192, 192));
    EXPECT_EQ(bar->Barra[i]->BorderColor(), QColor(128, 128, 128));
    EXPECT_EQ(bar->Barra[i]->BorderWidth(), 1);
    EXPECT_EQ(bar->Barra[i]->geometry().top(), 20);  // 299 twips
  }
  EXPECT_EQ(bar->Barra[1]->geometry().left(), 20);
  // Twips become pixels to the nearest one: 299 / 15 = 19.93 gives 20, and 4835 / 15 = 322.3 gives
  // 322.
  EXPECT_EQ(bar->Barra[10]->geometry().left(), 322);  // 4835 twips
}

class AlreadySetUp : public WelcomeWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(AlreadySetUp, EndsInTheLoadWritingNothing) {
  folder.writeSettings({{"DIS", GetParam()}, {"mfont", "Arial"}});
  const QByteArray before = folder.readFile("Brovik_Studio.INI");
  frmRegion window(end);
  EXPECT_FALSE(window.Form_Load());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Timer2.isActive());
  EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), before);
  EXPECT_TRUE(boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Markers, AlreadySetUp, ::testing::Values("1", "0", "", "??"));

// Comparing line by line first makes a failure name the first differing line; the byte comparison
// after it also covers the final line ending.
TEST_F(WelcomeWindows, FreshFolderGetsExactlyTheTableInOrder) {
  frmRegion window(end);
  ASSERT_TRUE(window.Form_Load());
  const QByteArray expected = welcometest::ExpectedFirstRunFile();
  ASSERT_EQ(welcometest::ExpectedDefaults().size(), 92);
  const QStringList lines = QString::fromUtf8(folder.readFile("Brovik_Studio.INI")).split("\r\n");
  const QStringList expectedLines = QString::fromUtf8(expected).split("\r\n");
  ASSERT_EQ(lines.size(), expectedLines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expectedLines[i]) << "line " << i;
  EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), expected);
  for (const char* key : {"textbh", "textah", "textbmi", "textbm", "textbh2", "textah2", "textami2", "onemins2",
                          "textbm2"})
    EXPECT_EQ(folder.setting(key), "") << key;  // present and empty, not missing
}

// Every reader falls back to the same defaults the first run writes.
TEST(FirstRunDefaults, ReadersFallBackToWhatTheFirstRunWrites) {
  // The size checks come first, so a table with missing or extra keys fails before the key-by-key
  // comparison.
  const auto expected = welcometest::ExpectedDefaults();
  ASSERT_EQ(expected.size(), 92);
  ASSERT_EQ(common::DefaultSettings().size(), 92u);
  for (const auto& [key, value] : expected) EXPECT_EQ(common::DefaultOf(key), value) << key.toStdString();
}

TEST_F(WelcomeWindows, QuestionMarkCountsAsMissingAndOtherKeysStay) {
  // "?" counts as missing, so the first run goes ahead. The unrelated key "mine" survives, but the
  // existing mfont and ssact values are overwritten, because every expected default holds
  // afterwards.
  folder.writeSettings({{"mine", "keep"}, {"DIS", "?"}, {"mfont", "Arial"}, {"ssact", "1"}});
  frmRegion window(end);
  ASSERT_TRUE(window.Form_Load());
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(folder.setting("mine"), "keep");
  for (const auto& [key, value] : welcometest::ExpectedDefaults()) EXPECT_EQ(folder.setting(key), value) << key.toStdString();
}

TEST_F(WelcomeWindows, UnwritableSettingsFileIsReportedAndTavrinoNotStarted) {
  // A folder with the settings file's name makes the write fail: the load reports it in one box,
  // ends the program, arms no timer and starts no Tavrino.
  ASSERT_TRUE(QDir(folder.path()).mkdir("Brovik_Studio.INI"));  // not writable, even for root
  frmRegion window(end);
  EXPECT_FALSE(window.Form_Load());
  EXPECT_EQ(ended, 1);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("could not be written")) << boxes[0].toStdString();
  EXPECT_FALSE(window.Timer2.isActive());
  EXPECT_TRUE(folder.started().isEmpty());
}

TEST_F(WelcomeWindows, MissingTavrinoIsReportedAndTheProgramEndsWithoutTheHintWindow) {
  // Without Tavrino the failure shows only at tick 6, when the launch is tried. After the single
  // box the program ends, both timers are stopped and no hint window is made, while the defaults
  // written at load remain.
  QFile::remove(folder.file("Tavrino"));
  frmRegion window(end);
  ASSERT_TRUE(window.Form_Load());
  window.show();
  window.Timer2_Timer();
  for (int tick = 1; tick <= 5; ++tick) window.Timer1_Timer();
  EXPECT_TRUE(boxes.isEmpty());
  window.Timer1_Timer();  // 60: Tavrino is started
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("Tavrino could not be started")) << boxes[0].toStdString();
  EXPECT_EQ(ended, 1) << "the program ends once the box is answered";
  EXPECT_FALSE(window.Timer1.isActive());
  EXPECT_FALSE(window.Timer3.isActive());
  EXPECT_EQ(window.HintWindow(), nullptr);
  EXPECT_EQ(folder.setting("DIS"), "1") << "the defaults stay written";
}

// Neither window has a close box; a close from the window manager takes the window's own way out.
TEST_F(WelcomeWindows, WindowManagerClosesTakeTheWindowsOwnWayOut) {
  frmRegion window(end);
  ASSERT_TRUE(window.Form_Load());
  window.show();
  window.Timer2_Timer();
  window.Timer1_Timer();
  // Before the fade the close is refused, and the window stays.
  EXPECT_FALSE(window.close()) << "the welcome window leaves by its own fade";
  EXPECT_TRUE(window.isVisible());
  for (int tick = 2; tick <= 10; ++tick) window.Timer1_Timer();
  EXPECT_TRUE(harness::WaitUntil([&] { return folder.started() == QStringList{"Tavrino"}; }));
  window.Timer3_Timer();
  Form1* hint = window.HintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->close()) << "no way out before Okey is there";
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(ended, 0);

  hint->Timer1_Timer();  // the welcome window fades out and unloads, Okey comes
  EXPECT_FALSE(window.isVisible());
  ASSERT_TRUE(hint->Command1->isVisible());
  // Once Okey is showing, a close from the window manager acts as Okey: the farewell text appears
  // and the program ends once.
  hint->close();
  EXPECT_EQ(hint->Label1->text(), "\nHave a good time.") << "closed as by Okey";
  EXPECT_EQ(ended, 1);
}

}  // namespace
