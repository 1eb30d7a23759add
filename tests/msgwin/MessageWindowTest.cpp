// The message-line reader and the message windows of "m" and "m2".
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <vector>
#include <xcb/xcb.h>

#include "msgwin/MessageWindow.h"
#include "common/MessageText.h"
#include "common/INIFunctions.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "scheduler/DueEngine.h"
#include "scheduler/Message.h"
#include "tests/support/Harness.h"
#include "tests/support/XServer.h"
#include "tests/msgwin/MessageLines.h"
#include "tests/msgwin/OnScreen.h"

using namespace msgwin;
using msgwin_tests::Line;

namespace {

// What the scheduler applies from a settings file holding these keys.
scheduler::MessageSettings AppliedFrom(std::initializer_list<std::pair<QString, QString>> keys) {
  harness::ProgramFolder folder;
  const QString before = platform::ProgramFolder();
  platform::SetProgramFolder(folder.path());
  common::SetSettingsFileFromProgramFolder();
  folder.writeSettings(keys);
  const scheduler::MessageSettings s = scheduler::ReadEngineSettings().message;
  platform::SetProgramFolder(before);
  common::SetSettingsFileFromProgramFolder();
  return s;
}

}  // namespace

TEST(MessageLineReader, ReadsWhatTheSchedulerWrites) {
  const auto content = ReadMessageLine(Line("two\r\nlines"));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->time, "08:05");
  EXPECT_EQ(content->timeSize, 14);
  EXPECT_EQ(content->timeColor, QColor(255, 0, 0));
  EXPECT_EQ(content->closeMinutes, 1);
  EXPECT_EQ(content->widthTwips, 6000);
  EXPECT_EQ(content->heightTwips, 1665);
  EXPECT_EQ(content->windowColor, QColor(0, 0, 255));
  EXPECT_EQ(content->backgroundColor, QColor(0, 255, 0));
  EXPECT_EQ(content->textColor, QColor(0, 0, 0));
  EXPECT_EQ(content->fontSize, 11.25);
  EXPECT_EQ(content->fontName, "DejaVu Sans");
  EXPECT_TRUE(content->bold);
  EXPECT_FALSE(content->italic);
  EXPECT_EQ(content->message, "two\nlines");
}

TEST(MessageLineReader, DamagedLinesShowNothing) {
  const QByteArray good = Line();
  auto replaced = [&](int field, const QByteArray& value) {
    QStringList fields = QString::fromUtf8(good.chopped(2)).split("*%*");
    fields[field] = QString::fromUtf8(value);
    return fields.join("*%*").toUtf8() + "\r\n";
  };
  const QByteArray cases[] = {
      "",
      "\r\n",
      "08:05*%*12*%*255",
      replaced(1, "big"),
      replaced(2, "-1"),
      replaced(2, "16777216"),
      replaced(4, "0"),
      replaced(5, "999999999"),
      replaced(9, "nan"),
      QByteArray(5000, '*'),
  };
  for (const auto& bytes : cases) EXPECT_FALSE(ReadMessageLine(bytes)) << bytes.left(60).toStdString();
  EXPECT_TRUE(ReadMessageLine(good.chopped(2)));  // a missing final line end is no damage
}

// A hand-edited settings file must not make every reminder unshowable: sizes and colours that
// are not numbers take their defaults, numbers pass unchanged (a decimal comma included).
TEST(MessageLineReader, ShowsWhatTheSchedulerBuildsFromDamagedSettings) {
  const scheduler::MessageSettings s =
      AppliedFrom({{"mwidth", "wide"}, {"mheith", ""}, {"mformc", "red"}, {"mbgc", "-1"}, {"mfsize", "9,75"},
                   {"vclose", "0"}, {"mts", "big"}, {"mtc", "255"}, {"mfont", ""}});
  EXPECT_EQ(s.mwidth, "6300");
  EXPECT_EQ(s.mfont, "MS Sans Serif") << "an empty font name is no font";
  EXPECT_EQ(s.mheith, "1665");
  EXPECT_EQ(s.mformc, "12632256");
  EXPECT_EQ(s.mbgc, "16777215");
  EXPECT_EQ(s.mfsize, "9,75");
  EXPECT_EQ(s.vclose, "0");
  EXPECT_EQ(s.mts, "12");
  EXPECT_EQ(s.mtc, "255");
  const auto content = ReadMessageLine(scheduler::MessageLineBytes(scheduler::MessageLineFields(s, "08:05", 1665, "tea")));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->fontSize, 9.75);
  EXPECT_EQ(content->message, "tea");
}

// Numbers a window cannot take (a closing time beyond a day, sizes beyond what any screen shows)
// would make a line the window refuses, so no reminder would ever show: they take their defaults.
TEST(MessageLineReader, ShowsWhatTheSchedulerBuildsFromSettingsBeyondAWindow) {
  const scheduler::MessageSettings s =
      AppliedFrom({{"vclose", "4210688"}, {"mwidth", "300000"}, {"mheith", "1e300"}, {"mheith2", "1e300"},
                   {"mfsize", "501"}, {"mts", "1e300"}, {"cbov", "1e300"}});
  using M = scheduler::MessageSettings;
  const std::pair<QString M::*, const char*> defaults[] = {{&M::vclose, "1"},    {&M::mwidth, "6300"},
                                                           {&M::mheith, "1665"}, {&M::mheith2, "4440"},
                                                           {&M::mfsize, "24"},   {&M::mts, "12"},
                                                           {&M::cbov, "03"}};
  for (const auto& [field, value] : defaults) EXPECT_EQ(s.*field, value);
  for (const QString& text : {QString("tea"), QStringList(20, "line").join("\r\n")}) {
    struct : scheduler::TextMeasurer {
      double WidthTwips(const QString& t) override { return 100.0 * t.size(); }
      double HeightTwips(const QString& t) override { return 240.0 * (t.count('\n') + 1); }
    } measurer;
    const int height = scheduler::SizeMessage(text, s, measurer, 12000).height;
    EXPECT_TRUE(ReadMessageLine(scheduler::MessageLineBytes(scheduler::MessageLineFields(s, "08:05", height, text))))
        << text.toStdString();
  }
}

// Centred on the free area, each later window a step further, back to the centre where the next
// step would leave the area; a window larger than the area stands at its top left.
TEST(MessagePlace, CentredThenCascadedWithinTheFreeArea) {
  const QRect area(0, 30, 1280, 770);
  const struct {
    QSize window;
    int before;
    QPoint place;
  } cases[] = {{{400, 110}, 0, {440, 360}},  {{400, 110}, 1, {464, 384}},   {{400, 110}, 13, {752, 672}},
               {{400, 110}, 14, {440, 360}}, {{1400, 900}, 0, {0, 30}},     {{1400, 900}, 3, {0, 30}},
               {{1280, 770}, 1, {0, 30}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << " after " << c.before);
    const QPoint place = msgwin::MessagePlace(area, c.window, c.before);
    EXPECT_EQ(place, c.place);
    EXPECT_TRUE(area.contains(QRect(place, c.window)) || place == area.topLeft());
  }
}

TEST(MessageWindowForm, FittedWindowShowsTimeAndMessage) {
  const auto content = ReadMessageLine(Line("Call home", "2"));
  ASSERT_TRUE(content);
  MessageWindow window(*content, WindowKind::Fitted);
  window.show();
  EXPECT_EQ(window.size(), QSize(400, 111));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(window.timeLabel()->text(), "08:05");
  EXPECT_EQ(window.timeLabel()->font().pointSizeF(), 14);
  EXPECT_EQ(window.timeLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(window.messageLabel()->text(), "Call home");
  EXPECT_EQ(window.messageLabel()->font().family(), "DejaVu Sans");
  EXPECT_EQ(window.messageLabel()->font().pointSizeF(), 11.25);
  EXPECT_TRUE(window.messageLabel()->font().bold());
  EXPECT_EQ(window.messageLabel()->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(window.closeTimer().interval(), 2 * 60 * 1000);
  EXPECT_TRUE(window.closeTimer().isActive());
}

// A message of a million characters shows at once and whole, and still closes on a click; as a
// label it was laid out whole at every paint and kept the window busy for good.
TEST(MessageWindowForm, AHugeMessageShowsAtOnceAndWhole) {
  const QString huge = QString("word ").repeated(200000) + "last";
  const auto content = ReadMessageLine(Line(huge));
  ASSERT_TRUE(content);
  MessageWindow window(*content, WindowKind::Scrolling);
  QElapsedTimer clock;
  clock.start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.grab();
  EXPECT_LT(clock.elapsed(), 20000);
  auto* text = window.findChild<common::MessageText*>("message");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->toPlainText(), huge);
  QTest::mouseClick(text->viewport(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST(MessageWindowForm, ClosesOnClickEscOrItsMinutes) {
  const auto content = ReadMessageLine(Line(QStringList(40, "a long message line").join("\r\n")));
  ASSERT_TRUE(content);
  {
    MessageWindow window(*content, WindowKind::Scrolling);
    window.show();
    QTest::mouseClick(window.messageLabel(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  }
  {
    MessageWindow window(*content, WindowKind::Fitted);
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  }
  {
    MessageWindow window(*content, WindowKind::Fitted);
    window.show();
    const_cast<QTimer&>(window.closeTimer()).start(10);  // the minutes, shortened
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
  }
}

// The lines of the message as the label paints them (plain text, wrapped at words), in the label.
QList<QRectF> MessageLines(const QLabel& label) {
  QString text = label.text();
  text.replace('\n', QChar::LineSeparator);
  QTextLayout layout(text, label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const QRect area = label.contentsRect();
  const qreal leading = QFontMetricsF(label.font()).leading();
  QList<QRectF> lines;
  qreal y = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(area.width());
    y += leading;
    const qreal height = line.ascent() + line.descent();  // line.height() is rounded up
    lines << QRectF(area.left(), area.top() + y, line.naturalTextWidth(), height);
    y += height;
  }
  layout.endLayout();
  return lines;
}

// What the message's line shows on screen: inside the window and, where the message scrolls, inside
// the scroll area once scrolled to it.
bool Visible(const MessageWindow& window, const QRectF& lineInLabel) {
  QLabel* label = window.messageLabel();
  // Line heights are fractions of a pixel while widgets are whole pixels: less than one is no cut.
  auto in = [&](const QWidget* area) {
    return QRectF(area->rect()).adjusted(0, 0, 1, 1).contains(lineInLabel.translated(label->mapTo(area, QPoint())));
  };
  if (auto* scroll = window.findChild<QScrollArea*>()) {
    const QPointF centre = lineInLabel.center();
    scroll->ensureVisible(qRound(centre.x()), qRound(centre.y()), 0, qCeil(lineInLabel.height() / 2));
    if (!in(scroll->viewport())) return false;
  } else if (!in(label)) {
    return false;
  }
  return in(&window);
}

// The window Tavrino asks for, with the first-run message settings, holds the time and every line of
// the message: the height it sends is that of the lines alone, so the window must make room.
TEST(MessageWindowForm, ShowsTheTimeAndEveryLineOfTheMessage) {
  for (const QString size : {"24", "40"}) {
    for (int count = 1; count <= 10; ++count) {
      SCOPED_TRACE(("font " + size + ", lines " + QString::number(count)).toStdString());
      scheduler::MessageSettings s;
      s.mts = "12";
      s.mtc = s.mformc = "12632256";
      s.mbgc = "16777215";
      s.mforec = "8404992";
      s.mfsize = size;
      s.mfont = "MS Sans Serif";
      s.mbold = s.mital = "False";
      QStringList lines;
      for (int i = 1; i <= count; ++i) lines << "Line " + QString::number(i);
      const QString text = lines.join("\r\n");
      scheduler::FontMeasurer measurer(platform::MakeFont(s.mfont, size.toDouble(), false, false));
      const auto fit = scheduler::SizeMessage(text, s, measurer, platform::ScreenHeightTwips());
      const auto content = ReadMessageLine(scheduler::MessageLineBytes(scheduler::MessageLineFields(s, "08:05", fit.height, text)));
      ASSERT_TRUE(content);
      MessageWindow window(*content, fit.big ? WindowKind::Scrolling : WindowKind::Fitted);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      EXPECT_LE(window.height(), window.screen()->availableGeometry().height());
      EXPECT_TRUE(window.rect().contains(QRect(window.timeLabel()->mapTo(&window, QPoint()), window.timeLabel()->size())));
      const QList<QRectF> shown = MessageLines(*window.messageLabel());
      ASSERT_EQ(shown.size(), count);
      for (int i = 0; i < count; ++i) EXPECT_TRUE(Visible(window, shown[i])) << "line " << i + 1 << " is cut";
    }
  }
}

TEST(MessageWindowProgram, MissingOrDamagedFileEndsQuietly) {
  harness::ProgramFolder folder;
  for (const QString program : {"m", "m2"}) {
    {
      harness::Program run(folder, program);
      EXPECT_TRUE(run.waitForExit()) << program.toStdString();
      EXPECT_EQ(run.exitCode(), 0);
    }
    folder.writeFile("m.rdf", "08:05*%*not*%*a message line\r\n");
    {
      harness::Program run(folder, program);
      EXPECT_TRUE(run.waitForExit()) << program.toStdString();
      EXPECT_EQ(run.exitCode(), 0);
    }
    QFile::remove(folder.file("m.rdf"));
  }
}

TEST(MessageWindowProgram, ShowsAGoodLineUntilClosed) {
  harness::ProgramFolder folder;
  folder.writeFile("m.rdf", Line());
  harness::Program run(folder, "m2", std::nullopt, msgwin_tests::OwnRuntimeFolder(folder));
  EXPECT_FALSE(run.waitForExit(700));  // the window stays up
  run.terminate();
  EXPECT_TRUE(run.waitForExit());
}

// A window left behind would keep its program alive for the rest of the session: each program ends,
// with code 0, as soon as its window closes, whichever way it closes.
TEST(MessageWindowProgram, EndsWhenAClickOrEscClosesItsWindow) {
  const harness::XServer x;  // no window manager: the message windows place themselves
  ASSERT_TRUE(x.ok()) << "Xvfb starts a display for the clicks";
  harness::ProgramFolder folder;
  folder.writeFile("m.rdf", Line());
  for (const QString program : {"m", "m2"}) {
    for (const QString way : {"click", "Esc"}) {
      SCOPED_TRACE((program + " " + way).toStdString());
      harness::Program run(folder, program, std::nullopt, x.environment());
      const auto window = x.windowOf(run.pid(), 30000);  // a loaded machine starts programs slowly
      ASSERT_TRUE(window) << "the window is shown";
      const QStringList input = way == "click" ? QStringList{"mousemove", "--window", *window, "30", "30", "click", "1"}
                                               : QStringList{"windowfocus", "--sync", *window, "key", "Escape"};
      ASSERT_TRUE(x.xdotool(input));
      EXPECT_TRUE(run.waitForExit(2000));
      EXPECT_EQ(run.exitCode(), 0);
    }
  }
}

// Left alone, the window closes after its minutes and the program ends with it; libfaketime runs
// the clock twenty times faster, so its minute passes in three seconds. A busy machine may take
// seconds more to start the program, so the end is awaited for ten such minutes.
TEST(MessageWindowProgram, EndsWhenItsMinutesRunOut) {
  ASSERT_FALSE(harness::FakeTimeLibrary().isEmpty());
  harness::ProgramFolder folder;
  folder.writeFile("m.rdf", Line("Call home", "1"));
  const QDateTime start = QDateTime::currentDateTime();
  for (const QString program : {"m", "m2"}) {
    QElapsedTimer up;
    up.start();
    harness::Program run(folder, program, start, {"FAKETIME=@" + QString::number(start.toSecsSinceEpoch()) + " x20"});
    EXPECT_TRUE(run.waitForExit(30000)) << program.toStdString() << " ends after its minute";
    EXPECT_GE(up.elapsed(), 2900) << program.toStdString() << " stays up for its minute";
    EXPECT_EQ(run.exitCode(), 0);
  }
}

namespace {

// A desktop has its session bus; with none, Qt would start one through dbus-launch, an X client
// that holds one of the few free places as long as the server runs.
const QStringList kSessionBusGiven{"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"};

// Connections to an X server held by the test, as other programs of the desktop would hold them.
class OtherClients {
 public:
  // Takes every place the server has, then gives `free` of them back.
  OtherClients(const QString& display, int free) {
    const QByteArray name = display.toUtf8();
    for (;;) {
      xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
      if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        break;
      }
      held_.push_back(c);
    }
    Release(free);
  }
  ~OtherClients() { Release(int(held_.size())); }
  void Release(int count) {
    for (; count > 0 && !held_.empty(); --count) {
      xcb_disconnect(held_.back());
      held_.pop_back();
    }
  }
  size_t Held() const { return held_.size(); }

 private:
  std::vector<xcb_connection_t*> held_;
};

// The visible windows of a process, waiting up to `ms` for there to be `count` of them.
int WindowsOf(const harness::XServer& x, qint64 pid, int count, int ms = 30000) {
  int found = 0;
  harness::WaitUntil(
      [&] {
        const auto list = x.xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)});
        found = list && !list->isEmpty() ? int(list->split('\n').size()) : 0;
        return found == count;
      },
      ms);
  return found;
}

}  // namespace

// With "never close" and a minute of many records, more messages come than the X server takes
// clients (its limit less what the desktop holds): every one shows, in windows of the first
// program, which the later starts hand their messages to; each of them ends with code 0. (One
// process and connection per message: the starts past the free places ended without a word.)
TEST(MessageWindowProgram, EveryMessageShowsPastTheXServersClientLimit) {
  const harness::XServer x({1280, 800}, {"-maxclients", "64"});
  ASSERT_TRUE(x.ok()) << "Xvfb starts a display";
  OtherClients desktop(x.display(), 4);
  ASSERT_GT(desktop.Held(), 50u);
  harness::ProgramFolder folder;
  constexpr int kMessages = 30;
  std::unique_ptr<harness::Program> first;
  for (int i = 1; i <= kMessages; ++i) {
    SCOPED_TRACE(i);
    folder.writeFile("m.rdf", Line("Message " + QString::number(i), "0"));
    auto run = std::make_unique<harness::Program>(folder, "m2", std::nullopt,
                                                  x.environment() + msgwin_tests::OwnRuntimeFolder(folder) +
                                                      kSessionBusGiven);
    if (i == 1) {
      ASSERT_TRUE(x.windowOf(run->pid(), 30000)) << "the first message shows";
      first = std::move(run);
      continue;
    }
    ASSERT_TRUE(run->waitForExit(30000)) << "a later start hands its message over and ends";
    EXPECT_EQ(run->exitCode(), 0);
  }
  EXPECT_EQ(WindowsOf(x, first->pid(), kMessages), kMessages);
  EXPECT_TRUE(first->running());
}

// A message that finds the X server full keeps its window: the program waits for a place, and
// takes in the messages started meanwhile; once a client of the desktop ends, every one shows.
TEST(MessageWindowProgram, AMessageWaitsForAPlaceAtTheXServer) {
  const harness::XServer x({1280, 800}, {"-maxclients", "64"});
  ASSERT_TRUE(x.ok()) << "Xvfb starts a display";
  OtherClients desktop(x.display(), 0);
  harness::ProgramFolder folder;
  folder.writeFile("m.rdf", Line("First", "0"));
  const QStringList environment = x.environment() + msgwin_tests::OwnRuntimeFolder(folder) + kSessionBusGiven;
  harness::Program first(folder, "m2", std::nullopt, environment);
  EXPECT_FALSE(first.waitForExit(2000)) << "it waits with its message";
  folder.writeFile("m.rdf", Line("Second", "0"));
  harness::Program second(folder, "m2", std::nullopt, environment);
  ASSERT_TRUE(second.waitForExit(30000)) << "it hands its message to the first";
  EXPECT_EQ(second.exitCode(), 0);
  desktop.Release(2);  // one place for the message windows, one for the test's look
  EXPECT_EQ(WindowsOf(x, first.pid(), 2), 2);
}
