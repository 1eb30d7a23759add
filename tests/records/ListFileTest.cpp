// The list file container: the byte layout, the splitting rule, text encodings and damaged input.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "records/ListFile.h"

using namespace records;

namespace {

TEST(ListFile, TwoEverydayRecordsAndTheEmptyListByteForByte) {
  // Every key and field is followed by "*%*", and the file ends with "\r\n".
  const QList<RawRecord> two = {{"07:3008:00", "shm11Call home"}, {"12:0012:00", "shm11Lunch"}};
  const QByteArray bytes = "07:3008:00*%*shm11Call home*%*12:0012:00*%*shm11Lunch*%*\r\n";
  EXPECT_EQ(JoinList(two), bytes);
  EXPECT_EQ(SplitList(bytes), two);
  EXPECT_EQ(JoinList({}), QByteArray("*%*\r\n"));
}

// What the rule leaves unpaired at the end is counted, so that the Editor can say so and keep it.
TEST(ListFile, SplittingRule) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QList<RawRecord> expected;
    int unpaired;
  };
  // Line ends and blanks after the last separator count as nothing. In these cases, any other
  // leftover key, field or text makes unpaired 1.
  const Case cases[] = {
      {"empty file", "", {}, 0},
      {"empty list", "*%*\r\n", {}, 0},
      {"no final separator", "k1*%*f1\r\n", {}, 1},
      {"last pair without separator", "k1*%*f1*%*k2*%*f2\r\n", {{"k1", "f1"}}, 1},
      {"nothing after the last separator", "k1*%*f1*%*", {{"k1", "f1"}}, 0},
      {"an unpaired last field", "0305074508:00*%*shm11Good*%*trailer*%*", {{"0305074508:00", "shm11Good"}}, 1},
      {"text after the last separator", "k1*%*f1*%*trailer", {{"k1", "f1"}}, 1},
      {"line ends and blanks after the last separator", "k1*%*f1*%*\r\n \t\n", {{"k1", "f1"}}, 0},
      {"two-line message", "07:3008:00*%*shm11Line one\r\nLine two*%*\r\n",
       {{"07:3008:00", "shm11Line one\r\nLine two"}}, 0},
      {"empty fields", "*%**%**%*\r\n", {{"", ""}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1 so a SplitList that never sets the count fails even where 0 is expected.
    int unpaired = -1;
    EXPECT_EQ(SplitList(c.bytes, &unpaired), c.expected);
    EXPECT_EQ(unpaired, c.unpaired);
  }
}

TEST(ListFile, ReadersOfActionFilesSkipFieldsWithoutShm) {
  // A pair whose field lacks the "shm" prefix is dropped along with its key, as "b" is here.
  const auto kept = OnlyShownMessages(SplitList("a*%*shm11x*%*b*%*xyz*%*c*%*shm11y*%*\r\n"));
  EXPECT_EQ(kept, (QList<RawRecord>{{"a", "shm11x"}, {"c", "shm11y"}}));
}

TEST(ListFile, AccentedLettersRoundTripAndWindows1252Reads) {
  const QList<RawRecord> accented = {{"07:3008:00", QString::fromUtf8("shm11Grüße à café, œuvre €")}};
  EXPECT_EQ(SplitList(JoinList(accented)), accented);
  // Bytes E9, 80 and EF are not UTF-8 here, and they read as their Windows-1252 letters é, € and
  // ï.
  EXPECT_EQ(SplitList("07:3008:00*%*shm11caf\xe9 \x80 na\xefve*%*\r\n"),
            (QList<RawRecord>{{"07:3008:00", QString::fromUtf8("shm11café € naïve")}}));
}

TEST(ListFile, NoiseNeverCrashes) {
  // The fixed seed keeps the noise the same on every run.
  QRandomGenerator random(7);
  QByteArray noise(1 << 20, '\0');
  for (auto& b : noise) b = char(random.bounded(256));
  // bounded(size − 3) keeps each 3-byte separator inside the array.
  for (int i = 0; i < 2000; ++i) noise.replace(random.bounded(noise.size() - 3), 3, "*%*");
  const auto records = SplitList(noise);
  EXPECT_GT(records.size(), 500);
  // Long runs that nearly form a separator but never complete one.
  SplitList(QByteArray(1 << 20, '*'));
  SplitList(QByteArray("*%").repeated(1 << 18));
}

}  // namespace
