// Sizing a message, the message line byte for byte, and the message of an action field.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "EngineSupport.h"
#include "scheduler/Message.h"
#include "tests/support/Harness.h"

using namespace scheduler;

namespace {

class FixedWidth : public TextMeasurer {
 public:
  explicit FixedWidth(double width) : width_(width) {}
  double WidthTwips(const QString&) override { return width_; }
  double HeightTwips(const QString& text) override { return (text.count("\r\n") + 1) * 300.0; }

 private:
  double width_;
};

}  // namespace

TEST(MessageSizing, LinesHeightAndWindow) {
  MessageSettings s;  // mwidth 6300, mheith 1665, mheith2 4440, cbov 03, cbov2 08
  enginetest::FakeMeasurer measurer;
  const QString nine = QStringList(9, "line").join("\r\n");
  struct Case {
    const char* what;
    QString text;
    int screen;
    MessageSize expected;
  } cases[] = {
      {"one short line", "Hello", 12000, {1, 1665, false}},
      {"exactly cbov lines", "a\r\nb\r\nc", 12000, {3, 900, false}},
      {"two lines, fewer than cbov", "a\r\nb", 12000, {2, 1665, false}},
      {"cbov2 lines", QStringList(8, "x").join("\r\n"), 12000, {8, 2400, false}},
      {"cbov2 + 1 lines", nine, 12000, {9, 4440, true}},
      {"too tall for the screen", "Hello", 2000, {1, 1145, true}},
      {"a long line wraps", QString(250, 'w'), 12000, {3, 900, false}},
  };
  for (const auto& c : cases) {
    const MessageSize size = SizeMessage(c.text, s, measurer, c.screen);
    EXPECT_EQ(size.lines, c.expected.lines) << c.what;
    EXPECT_EQ(size.height, c.expected.height) << c.what;
    EXPECT_EQ(size.big, c.expected.big) << c.what;
  }
  EXPECT_EQ(MessageProgram(true), "m");
  EXPECT_EQ(MessageProgram(false), "m2");
}

TEST(MessageSizing, ThirteenThousandTwipsMakeThreeLines) {
  MessageSettings s;
  FixedWidth measurer(13000);
  EXPECT_EQ(SizeMessage("no breaks at all", s, measurer, 12000).lines, 3);
  s.mwidth = "0";  // a broken width must not divide by zero
  EXPECT_GT(SizeMessage("x", s, measurer, 12000).lines, 0);
}

// The settings reader takes a decimal comma, so a height of "1," must not become a window of no height.
TEST(MessageSizing, SizesWithADecimalComma) {
  MessageSettings s;
  s.mheith = "1,";
  s.mheith2 = "4440,6";
  s.mwidth = "6500,4";
  FixedWidth measurer(13000);
  EXPECT_EQ(SizeMessage("x", s, measurer, 12000).lines, 3);
  EXPECT_EQ(SizeMessage("x", s, measurer, 12000).height, 900);  // cbov lines: the measured height
  FixedWidth narrow(10);
  EXPECT_EQ(SizeMessage("x", s, narrow, 12000).height, 1);
  EXPECT_EQ(SizeMessage(QStringList(9, "x").join("\r\n"), s, narrow, 12000).height, 4441);
}

TEST(MessageSizing, FontMeasurerCountsWidestLineAndLines) {
  FontMeasurer measurer(QFont("DejaVu Sans", 12));
  const double one = measurer.WidthTwips("XXXX");
  EXPECT_GT(one, 0);
  EXPECT_DOUBLE_EQ(measurer.WidthTwips("X\r\nXXXX\r\nXX"), one);
  EXPECT_NEAR(measurer.HeightTwips("X\r\nX\r\nX"), 3 * measurer.HeightTwips("X"), 1e-6);
}

// The real measurer, asked for every width whole.
class WholeWidths : public TextMeasurer {
 public:
  double WidthTwips(const QString& text) override { return font.WidthTwips(text); }
  double HeightTwips(const QString& text) override { return font.HeightTwips(text); }
  FontMeasurer font{QFont("DejaVu Sans", 12)};
};

// A message of megabytes is sized by measuring only as much of it as decides its window (as a label
// measured whole, a line of 20 MB took seconds and gigabytes), and every message gets the window it
// got when measured whole.
TEST(MessageSizing, AMessageIsMeasuredOnlyAsFarAsItDecidesTheWindow) {
  MessageSettings s;
  FontMeasurer measurer(QFont("DejaVu Sans", 12));
  WholeWidths whole;
  const QString wide = QString("word ").repeated(40);
  const QString cases[] = {"Hello", wide, wide.repeated(3), wide.repeated(12), QStringList(9, "x").join("\r\n"),
                           "a\r\n" + wide.repeated(6) + "\r\nb", QStringList(7, wide).join("\r\n")};
  for (const QString& text : cases) {
    const MessageSize bounded = SizeMessage(text, s, measurer, 12000), measured = SizeMessage(text, s, whole, 12000);
    EXPECT_EQ(bounded.height, measured.height) << text.size();
    EXPECT_EQ(bounded.big, measured.big) << text.size();
    if (!measured.big) EXPECT_EQ(bounded.lines, measured.lines) << text.size();
  }
  const QString huge = QString("word ").repeated(4'200'000);  // 21 MB on one line
  QElapsedTimer clock;
  clock.start();
  const MessageSize size = SizeMessage(huge, s, measurer, 12000);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_TRUE(size.big);
  EXPECT_EQ(size.height, 4440);
  EXPECT_GT(size.lines, 8);
}

TEST(MessageLine, FourteenFieldsByteForByte) {
  MessageSettings s;
  s.mts = "12";
  s.mtc = "255";
  s.vclose = "1";
  s.mwidth = "6300";
  s.mformc = "16777215";
  s.mbgc = "12632256";
  s.mforec = "0";
  s.mfsize = "9.75";
  s.mfont = "Arial";
  s.mbold = "True";
  s.mital = "False";
  const QStringList fields = MessageLineFields(s, "08:05", 1665, "Call home\r\nnow é");
  ASSERT_EQ(fields.size(), 14);
  EXPECT_EQ(MessageLineBytes(fields),
            QByteArray("08:05*%*12*%*255*%*1*%*6300*%*1665*%*16777215*%*12632256*%*0*%*9.75*%*Arial*%*True*%*"
                       "False*%*Call home\r\nnow \xc3\xa9\r\n"));
  QTemporaryDir dir;
  ASSERT_TRUE(WriteMessageFile(dir.path(), fields));
  QFile file(dir.filePath("m.rdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), MessageLineBytes(fields));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"m.rdf"});  // no temporary left over
}

// A shared install whose folder refuses new files but whose message file the user may write: the
// message line is written over the file where it stands, a longer line and a shorter one alike.
TEST(MessageLine, WrittenInPlaceWhereTheFolderRefusesATemporaryFile) {
  QTemporaryDir dir;
  const QStringList longLine = MessageLineFields({}, "08:05", 1665, QString(300, 'x'));
  const QStringList shortLine = MessageLineFields({}, "08:06", 1665, "Tea");
  ASSERT_TRUE(WriteMessageFile(dir.path(), shortLine));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  bool longWritten = false, shortWritten = false;
  {
    const harness::ObeyFilePermissions asAUser;
    longWritten = WriteMessageFile(dir.path(), longLine);
    shortWritten = longWritten && WriteMessageFile(dir.path(), shortLine);
  }
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(longWritten);
  EXPECT_TRUE(shortWritten);
  QFile file(dir.filePath("m.rdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), MessageLineBytes(shortLine));
}

TEST(MessageLine, TimelineRowOfAnActionField) {
  EXPECT_EQ(TimelineMessage({1, "10:0010:05", "Everyday", "shm11a\r\nb   c"}), "10:05| a b c");
}
