// The settings file: the reading and writing rules every program relies on, and safe concurrent writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "common/INIFunctions.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/msgbox.h"
#include "tests/support/Harness.h"

namespace {

// Makes a QString from UTF-8 bytes, for expected text with letters beyond ASCII.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Each test points the global SettingsFile into a new temporary folder, and ReadIni and WriteIni
// work on that file. Put replaces the whole file, since WriteOnly truncates a QFile, and Bytes
// reads as empty when the file is missing.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override { SettingsFile = dir.filePath("Brovik_Studio.INI"); }
  void Put(const QByteArray& bytes) {
    QFile f(SettingsFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray Bytes() {
    QFile f(SettingsFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

// A case with an empty file removes the file, so an existing empty file is not among these cases.
struct ReadCase {
  const char* name;
  QByteArray file;  // empty: no file at all
  const char* key;
  QString expected;
};

// "?" is what a read gives for a missing file, section or key, and also for a stored "?". Values
// over 254 characters come back cut to their first 254.
TEST_F(IniFile, ReadsByTheSystemsRules) {
  const QString longValue(300, 'x');
  const ReadCase cases[] = {
      {"no file", "", "DIS", "?"},
      {"missing key", "[Settings]\r\nDIS=1\r\n", "lpo", "?"},
      {"missing section", "[Other]\r\nlpo=5\r\n", "lpo", "?"},
      {"plain value", "[Settings]\r\nlpo=120\r\n", "lpo", "120"},
      {"names without case", "[SETTINGS]\r\nLPO=7\r\n", "lpo", "7"},
      {"blanks around", "[Settings]\r\n  lpo  =   7 8  \r\n", "lpo", "7 8"},
      {"after the first =", "[Settings]\r\ntextbh=a=b\r\n", "textbh", "a=b"},
      {"double quotes", "[Settings]\r\nmfont=\"Arial\"\r\n", "mfont", "Arial"},
      {"single quotes", "[Settings]\r\nmfont='Arial'\r\n", "mfont", "Arial"},
      {"unmatched quote kept", "[Settings]\r\nmfont=\"Arial\r\n", "mfont", "\"Arial"},
      {"empty value", "[Settings]\r\ntextbh=\r\n", "textbh", ""},
      {"stored ?", "[Settings]\r\nDIS=?\r\n", "DIS", "?"},
      {"LF line ends", "[Settings]\nlpo=3\ntpo=4\n", "tpo", "4"},
      {"no final line end", "[Settings]\r\nlpo=3", "lpo", "3"},
      {"other section first", "[A]\r\nlpo=1\r\n[Settings]\r\nlpo=2\r\n", "lpo", "2"},
      {"key of the next section ignored", "[Settings]\r\nx=1\r\n[B]\r\nlpo=9\r\n", "lpo", "?"},
      {"300 characters", "[Settings]\r\nv=" + longValue.toUtf8() + "\r\n", "v", longValue.left(254)},
      {"Windows-1252", "[Settings]\r\nt=caf\xe9 \x80\r\n", "t", QString::fromUtf8("café €")},
      {"UTF-8", "[Settings]\r\nt=caf\xc3\xa9\r\n", "t", QString::fromUtf8("café")},
      {"an ASCII name, a value of other letters", "[Settings]\r\n  t = caf\xc3\xa9 \r\n", "t", QString::fromUtf8("café")},
      {"a header after a no-break space", "\xc2\xa0[Settings]\r\nt=2\r\n", "t", "2"},
      {"a section of other letters first", "[Sett\xc3\xafngs]\r\nt=3\r\n[Settings]\r\nt=4\r\n", "t", "4"},
      {"a name of other letters is another key", "[Settings]\r\nt\xc3\xa9=5\r\nt=6\r\n", "t", "6"},
      {"a header holding =", "[Settings]\r\n[x=y] caf\xc3\xa9\r\nt=7\r\n", "t", "?"},
      {"a commented key before letters", "[Settings]\r\n;t=8 \xc3\xa9\r\nt=9\r\n", "t", "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the file, so no case reads what the one before it wrote.
    QFile::remove(SettingsFile);
    if (!c.file.isEmpty()) Put(c.file);
    EXPECT_EQ(ReadIni(c.key), c.expected);
  }
}

// The check that tells a UTF-8 file from a Windows-1252 one takes bytes as the decoder does.
TEST(Utf8Check, AgreesWithTheDecoder) {
  const QByteArray cases[] = {
      "", "plain ASCII text", "caf\xc3\xa9", "eight by\xc3\xa9tes then more", "\xc3", "\xc3(", "\xc0\xaf",
      "\xe0\x80\xaf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xed\xa0\x80", "\xef\xbf\xbe", "\xef\xbf\xbf",
      "\xf0\x8f\xbf\xbf", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
      "\xff", "\x80", "caf\xe9 \x80", "abcdefg\xe2\x82", QByteArray("nul\0byte", 8)};
  for (const QByteArray& bytes : cases) {
    // Stateless, so each case is judged on its own. The decoded text is not used, only whether the
    // decoder met an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // IsUtf8 must accept exactly the inputs the decoder takes without error, the empty one and the
    // one holding a NUL byte included. The hex form names any input that fails.
    EXPECT_EQ(platform::IsUtf8(bytes), !decoder.hasError()) << bytes.toHex().toStdString();
  }
}

// The limit is 254 characters, and a character beyond the basic plane is one character however
// many units it takes: it is neither split nor counted twice.
TEST_F(IniFile, LimitCountsCharactersAndNeverCutsOneInHalf) {
  // One character that takes two UTF-16 units.
  const QString face = QString::fromUtf8("😀");
  const struct {
    const char* name;
    QString value, expected;
  } cases[] = {
      {"wide character as the 254th", QString(253, 'a') + face + "b", QString(253, 'a') + face},
      {"wide character as the 255th", QString(254, 'a') + face, QString(254, 'a')},
      {"only wide characters", face.repeated(300), face.repeated(254)},
      {"mixed, short enough", face.repeated(200) + QString(54, 'a'), face.repeated(200) + QString(54, 'a')},
  };
  // The first case keeps 253 letters and the face, 254 characters, and drops "b". The second drops
  // the face whole as the 255th. 300 faces keep 254 of them, 508 units. 200 faces and 54 letters
  // make exactly 254 and stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni("v", c.value);
    EXPECT_EQ(ReadIni("v"), c.expected);
  }
}

TEST_F(IniFile, WritingCreatesTheFileAndSection) {
  // The first write creates the file with its section and ends its lines with CR LF; the second
  // adds its key below the one before.
  WriteIni("DIS", "1");
  EXPECT_EQ(Bytes(), "[Settings]\r\nDIS=1\r\n");
  WriteIni("mformc", "12632256");
  EXPECT_EQ(Bytes(), "[Settings]\r\nDIS=1\r\nmformc=12632256\r\n");
}

// What the reader would take off (blanks and tabs at either end, one pair of quotes around the
// whole) is kept by the writer: every value reads back as it was written.
TEST_F(IniFile, WhatIsWrittenReadsBackAsItWas) {
  const QString values[] = {"\"Hello there\"", "'Hello'", "\tTabbed\t", " blank before", "blank after ",
                            "\"\"", "\"", "'", "\"unmatched", "a \"quoted\" middle", " ", "\t", "\"'mixed\"'",
                            " \" in blanks \" "};
  // Each value goes through both WriteIni and WriteIniAll, since each must keep quotes and blanks
  // that the reader would strip.
  for (const QString& value : values) {
    SCOPED_TRACE(value.toStdString());
    WriteIni("textbh", value);
    EXPECT_EQ(ReadIni("textbh"), value);
    WriteIniAll({{"textah", value}});
    EXPECT_EQ(ReadIni("textah"), value);
  }
  WriteIni("lpo", "15");
  WriteIni("mfont", "MS Sans Serif");
  // Only values the reader would change need anything added; a plain value is stored as given.
  EXPECT_TRUE(Bytes().contains("\r\nlpo=15\r\nmfont=MS Sans Serif\r\n")) << "a plain value stands as it is";
}

TEST_F(IniFile, LineBreaksBecomeBlanks) {
  WriteIni("textbh", "two\r\nlines\nand\rmore");
  // CR LF becomes two blanks and a lone LF or CR becomes one each, so "two\r\nlines" reads "two
  // lines".
  EXPECT_EQ(ReadIni("textbh"), "two  lines and more");
}

TEST_F(IniFile, ReplacesInPlaceAndAppendsToItsSection) {
  Put("; comment\r\n[Settings]\r\nlpo=1\r\ntpo=2\r\n\r\n[Other]\r\nx=1\r\n");
  // The key is found without regard to case, and its line takes the name as written. The new key
  // goes after the section's last key line, before the blank line, and the comment above the
  // section stays.
  WriteIni("LPO", "5");
  WriteIni("new", "n");
  EXPECT_EQ(Bytes(), "; comment\r\n[Settings]\r\nLPO=5\r\ntpo=2\r\nnew=n\r\n\r\n[Other]\r\nx=1\r\n");
}

// Where a write puts its lines in files another editor left: every byte not written stays as it was.
TEST_F(IniFile, PutsEachLineWhereTheSystemsWriterWould) {
  const struct {
    const char* name;
    QByteArray before;
    QList<std::pair<QString, QString>> keys;
    QByteArray after;
  } cases[] = {
      {"a section named twice: only its first appearance is the section",
       "[Settings]\r\na=1\r\n[Other]\r\nx=1\r\n[settings]\r\nb=2\r\n", {{"b", "3"}},
       "[Settings]\r\na=1\r\nb=3\r\n[Other]\r\nx=1\r\n[settings]\r\nb=2\r\n"},
      {"a key twice: its first line", "[Settings]\na=1\na=2\n", {{"A", "3"}}, "[Settings]\nA=3\r\na=2\n"},
      {"the last line without its end, replaced", "[Settings]\r\na=1", {{"a", "2"}}, "[Settings]\r\na=2\r\n"},
      {"the last line without its end, followed", "[Settings]\r\na=1", {{"b", "2"}},
       "[Settings]\r\na=1\r\nb=2\r\n"},
      {"a comment is the section's last line", "[Settings]\r\na=1\r\n;note\r\n\r\n[X]\r\n", {{"b", "2"}},
       "[Settings]\r\na=1\r\n;note\r\nb=2\r\n\r\n[X]\r\n"},
      {"an empty section", "[X]\r\nx=1\r\n[Settings]\r\n\r\n", {{"a", "1"}}, "[X]\r\nx=1\r\n[Settings]\r\na=1\r\n\r\n"},
      {"several keys: in place, new in order, a key named twice with its last value",
       "[Settings]\r\nb=0\r\nz=9\r\n\r\n", {{"c", "1"}, {"b", "2"}, {"d", "3"}, {"C", "4"}},
       "[Settings]\r\nb=2\r\nz=9\r\nc=4\r\nd=3\r\n\r\n"},
      {"a key line of other text after its name", "[Settings]\r\nt=caf\xC3\xA9\r\nu=1\r\n", {{"u", "2"}, {"t", "x"}},
       "[Settings]\r\nt=x\r\nu=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In "a key twice" only the first line for a is replaced, and it gets CR LF while the
    // untouched lines keep their LF.
    Put(c.before);
    ASSERT_TRUE(WriteIniAll(c.keys));
    EXPECT_EQ(Bytes(), c.after);
    for (const auto& [key, value] : c.keys) {
      // The last pair with the key, case aside, is the one that counts: "c" and "C" both read "4".
      const auto last = std::find_if(c.keys.rbegin(), c.keys.rend(),
                                     [&](const auto& kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
      EXPECT_EQ(ReadIni(key), last->second) << key.toStdString();
    }
  }
}

// Writes in a row build on what the write before left, not on a new reading of the file: each key
// reads back at once, and the file is byte for byte what the same writes make from new readings.
TEST_F(IniFile, WritesInARowMakeWhatWritesFromNewReadingsMake) {
  // The starts cover no file, a last line without its end, sections named twice, a byte-order mark
  // and Windows-1252 bytes.
  const QByteArray starts[] = {
      "",
      "[Settings]\r\na=1",
      "; c\r\n[Other]\r\nx=1\r\n[Settings]\r\n\r\na=1\r\n;n\r\n\r\n[X]\r\ny=2\r\n[settings]\r\nb=9\r\n",
      "\xEF\xBB\xBF[Settings]\r\na=caf\xC3\xA9\r\n",
      "[Settings]\r\na=caf\xE9\r\n[Other]\nx=1",
  };
  const struct {
    const char* section;
    QList<std::pair<QString, QString>> keys;
  } steps[] = {
      {"Settings", {{"a", "2"}, {"new1", "v"}}},
      {"Other", {{"x", "3"}, {"z", U("é")}}},
      {"Settings", {{"A", "x y "}, {"new2", "2"}, {"new1", "w"}}},
      {"Fresh", {{"k", "1"}}},
      {"Settings", {{"b", "1"}, {"c", U("ü")}, {"a", ""}}},
      {"fresh", {{"K", "2"}, {"m", "3"}}},
      {"X", {{"y", "1"}}},
  };
  // inARow is written step after step and checked after each step. anew gets the same steps later
  // and is compared step by step. other never exists and is only read.
  const QString inARow = dir.filePath("in-a-row.INI"), anew = dir.filePath("anew.INI"), other = dir.filePath("other.INI");
  const auto put = [](const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  const auto bytesOf = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const QByteArray& start : starts) {
    SCOPED_TRACE(start.toStdString());
    QFile::remove(inARow);
    QFile::remove(anew);
    if (!start.isEmpty()) put(inARow, start);
    // Keys are lowered, so "A" and "a", or "Fresh" and "fresh", fill one entry, as the file treats
    // them.
    QMap<std::pair<QString, QString>, QString> stored;  // by folded section and key
    QList<QByteArray> after;
    for (const auto& step : steps) {
      ASSERT_TRUE(platform::IniWriteMany(inARow, step.section, step.keys));
      for (const auto& [key, value] : step.keys) stored[{QString(step.section).toLower(), key.toLower()}] = value;
      // Every key written so far must still read back after each step, not only the keys of that
      // step.
      for (auto kv = stored.cbegin(); kv != stored.cend(); ++kv)
        EXPECT_EQ(platform::IniRead(inARow, kv.key().first, kv.key().second), kv.value())
            << step.section << " " << kv.key().first.toStdString() << "/" << kv.key().second.toStdString();
      // after[i] holds the bytes left by step i.
      after.append(bytesOf(inARow));
    }
    if (!start.isEmpty()) put(anew, start);
    // The same steps again, on a new copy of the start, with a read of another file between them.
    // Each step must leave the bytes that the first run left after the same step.
    for (qsizetype i = 0; i < qsizetype(std::size(steps)); ++i) {
      platform::IniRead(other, "Settings", "a");  // the reading of the file goes
      ASSERT_TRUE(platform::IniWriteMany(anew, steps[i].section, steps[i].keys));
      EXPECT_EQ(bytesOf(anew), after[i]) << "after step " << i;
    }
  }
}

TEST_F(IniFile, AppendsAMissingSection) {
  // The last line has no end, so the writer ends it with CR LF before the new section, while the
  // LF of the line before it is kept.
  Put("[Other]\nx=1");
  WriteIni("lpo", "1");
  EXPECT_EQ(Bytes(), "[Other]\nx=1\r\n[Settings]\r\nlpo=1\r\n");
  EXPECT_EQ(ReadIni("lpo"), "1");
}

TEST_F(IniFile, EmptyValueIsPresent) {
  // An empty value is stored, so it reads "" and not the "?" of a missing key.
  WriteIni("textbh", "");
  EXPECT_EQ(ReadIni("textbh"), "");
}

TEST_F(IniFile, UnwritableFolderLosesTheWriteSilently) {
  // No file can be made under /proc. The write is lost without any error showing, and the read
  // finds nothing.
  SettingsFile = "/proc/no-such-folder/Brovik_Studio.INI";
  WriteIni("lpo", "1");
  EXPECT_EQ(ReadIni("lpo"), "?");
}

// A write reads the file, changes its key and replaces the file: from a file it cannot read it would
// keep only that key. It leaves the file as it is instead, every way of writing.
TEST_F(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
  const QByteArray stored = "[Settings]\r\nDIS=1\r\nlpo=100\r\nmfont=Arial\r\n";
  const QList<std::pair<const char*, std::function<void()>>> writes = {
      {"WriteIni", [] { WriteIni("lpo", "5"); }},
      {"WriteIniIf", [] { WriteIniIf("lpo", [](const QString&) { return true; }, "5"); }},
      {"WriteIniAll", [] { WriteIniAll({{"lpo", "5"}, {"tpo", "6"}}); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    Put(stored);
    // Only the owner's write bit is set: the file exists but cannot be read.
    ASSERT_TRUE(QFile::setPermissions(SettingsFile, QFile::WriteOwner));
    {
      // The line below asserts that the open fails, so the writes run where the file truly cannot
      // be read.
      const harness::ObeyFilePermissions asAUser;
      ASSERT_FALSE(QFile(SettingsFile).open(QIODevice::ReadOnly)) << "the file is unreadable";
      EXPECT_EQ(ReadIni("DIS"), "?");
      write();
    }
    // The User bits follow the current user and are masked off. What remains must be exactly
    // WriteOwner, the mode set above.
    const QFile::Permissions modeBits = ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(SettingsFile) & modeBits, QFile::WriteOwner) << "the file itself is kept";
    // Read permission comes back so that Bytes can compare the content.
    QFile::setPermissions(SettingsFile, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Bytes(), stored);
  }
}

TEST_F(IniFile, CompareAndSetKeepsAValueWrittenInBetween) {
  WriteIni("ediset", "2");
  // A poll saw "2"; before its reset another program writes "1": the reset must not replace it.
  WriteIni("ediset", "1");
  // The test value differs from the stored "1", so nothing is written and the call returns false.
  EXPECT_FALSE(WriteIniIf("ediset", [](const QString& v) { return v == "2"; }, "0"));
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_TRUE(WriteIniIf("ediset", [](const QString& v) { return v == "1"; }, "0"));
  EXPECT_EQ(ReadIni("ediset"), "0");
  // A missing key is offered to the test as "?".
  EXPECT_TRUE(WriteIniIf("missing", [](const QString& v) { return v == "?"; }, "3"));
  EXPECT_EQ(ReadIni("missing"), "3");
}

TEST_F(IniFile, ConcurrentWritersLoseNoKey) {
  // 6 writers of 25 keys each make 150 keys, all different. A write built on a reading taken
  // before another child's write would drop that child's keys.
  constexpr int kWriters = 6, kKeys = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int k = 0; k < kKeys; ++k)
        platform::IniWrite(SettingsFile, "Settings", QString("w%1k%2").arg(w).arg(k), QString::number(k));
      // _exit ends the child without running the exit handlers of the parent's copy.
      _exit(0);
    }
    children.push_back(pid);
  }
  // Every child must end before the keys are read.
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(ReadIni(QString("w%1k%2").arg(w).arg(k)), QString::number(k));
}

TEST_F(IniFile, ReaderNeverSeesAHalfWrittenFile) {
  for (int k = 0; k < 50; ++k) WriteIni(QString("key%1").arg(k), QString(200, 'v'));
  pid_t pid = fork();
  if (pid == 0) {
    // Lengths run from 100 to 249 as i % 150 goes, so the file grows and shrinks with the writes.
    for (int i = 0; i < 300; ++i) platform::IniWrite(SettingsFile, "Settings", "key25", QString(100 + i % 150, 'w'));
    _exit(0);
  }
  int torn = 0;
  for (int i = 0; i < 600; ++i)
    if (ReadIni("key49") != QString(200, 'v') || ReadIni("key0") != QString(200, 'v')) ++torn;
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(torn, 0);
}

// A file another editor saved keeps the encoding it came in, byte-order mark included: one
// encoding in the whole file, whichever program writes which key.
TEST_F(IniFile, WritesBackInTheEncodingItCameIn) {
  // Returns an encoder that puts the given mark before the UTF-16 bytes.
  const auto utf16 = [](QStringConverter::Encoding e, const QByteArray& mark) {
    return [e, mark](const QString& text) { QStringEncoder encoder(e);
      return mark + QByteArray(encoder.encode(text)); };
  };
  const struct {
    const char* name;
    std::function<QByteArray(const QString&)> encode;
  } encodings[] = {
      {"UTF-8", [](const QString& t) { return t.toUtf8(); }},
      {"UTF-8 with its mark", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
      {"UTF-16 LE", utf16(QStringConverter::Utf16LE, "\xFF\xFE")},
      {"UTF-16 BE", utf16(QStringConverter::Utf16BE, "\xFE\xFF")},
      {"Windows-1252", [](const QString& t) { return QString(t).replace(QChar(0x20AC), QChar(0x80)).toLatin1(); }},
  };
  // For each encoding the file is read, two writes change it, and it must then be exactly the new
  // text in the same encoding, mark included. For Windows-1252 the lambda swaps € for 0x80 and
  // takes Latin-1 bytes, which suits this text.
  for (const auto& e : encodings) {
    SCOPED_TRACE(e.name);
    Put(e.encode(U("[Settings]\r\nDIS=1\r\ntextbh=Grüße\r\n")));
    EXPECT_EQ(ReadIni("textbh"), U("Grüße"));
    WriteIni("textbh", U("à 10 €"));
    WriteIniAll({{"DIS", "1"}, {"textah", U("Uhr ü")}});
    EXPECT_EQ(Bytes(), e.encode(U("[Settings]\r\nDIS=1\r\ntextbh=à 10 €\r\ntextah=Uhr ü\r\n")));
    EXPECT_EQ(ReadIni("textah"), U("Uhr ü"));
  }
  // Windows-1252 holds no "ł": the whole file turns to UTF-8 rather than lose it or mix two encodings.
  Put("[Settings]\r\ntextbh=Gr\xFC\xDF" "e\r\n");
  // The old Windows-1252 bytes are turned into UTF-8 along with the new key.
  WriteIni("textah", U("łódź"));
  EXPECT_EQ(Bytes(), U("[Settings]\r\ntextbh=Grüße\r\ntextah=łódź\r\n").toUtf8());
  // A Windows-1252 file holding a line of UTF-8 whose Windows-1252 bytes would read as other UTF-8.
  Put("[Settings]\r\ntextbh=Gr\xFC\xDF" "e\r\ntextah=\xC3\x83\xC2\xA9\r\n");
  // The file as a whole is not valid UTF-8, so it reads by Windows-1252. After another key is
  // written, the line must still read the same, so the write kept the file's encoding.
  ASSERT_EQ(ReadIni("textah"), U("Ã©"));
  WriteIni("textbm", "x");
  EXPECT_EQ(ReadIni("textah"), U("Ã©"));
  EXPECT_EQ(ReadIni("textbh"), U("Grüße"));
}

// A shared install: the user may write the settings file but not its folder, so no temporary file
// can be put beside it. Every way of writing stores its keys in place, in the same file.
TEST_F(IniFile, WritesInPlaceWhereTheFolderRefusesATemporaryFile) {
  Put("[Settings]\r\nDIS=1\r\nlpo=100000\r\nediset=0\r\n");
  // The inode before and after must match; a write through a new file renamed over the old one
  // would give a different inode.
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(SettingsFile).constData(), &before), 0);
  // The folder loses its write bit, so no file can be created beside the settings file.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  {
    const harness::ObeyFilePermissions asAUser;
    ASSERT_FALSE(QFile(dir.filePath("probe")).open(QIODevice::WriteOnly)) << "the folder refuses new files";
    EXPECT_TRUE(WriteIni("lpo", "5"));  // shorter: the old tail is cut off
    EXPECT_TRUE(WriteIniAll({{"tpo", "250"}, {"textbh", QString(200, 'w')}}));  // longer
    EXPECT_TRUE(WriteIniIf("ediset", [](const QString& v) { return v == "0"; }, "3"));
    EXPECT_TRUE(common::SettingsWritable());
  }
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // lpo went from 100000 to 5 in its own line and ediset to 3, and the new keys follow at the end.
  EXPECT_EQ(Bytes(), "[Settings]\r\nDIS=1\r\nlpo=5\r\nediset=3\r\ntpo=250\r\ntextbh=" + QByteArray(200, 'w') + "\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(SettingsFile).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
  // No temporary file is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brovik_Studio.INI"});
}

// Where nothing can be written, the file stays as it was and the program that saves says so once,
// however many keys it wrote.
TEST_F(IniFile, WhereNothingCanBeWrittenTheSaveSaysSoOnce) {
  std::vector<platform::MsgBoxCall> boxes;
  // Records each box instead of showing it and answers Ok.
  platform::SetMsgBoxAnswerer([&](const platform::MsgBoxCall& call) {
    boxes.push_back(call);
    return QMessageBox::Ok;
  });
  const QByteArray stored = "[Settings]\r\nDIS=1\r\nlpo=100\r\n";
  Put(stored);
  {
    // A saving scope with the text kPositionsNotSaved; its write succeeds here.
    const common::SavingSettings saving(common::kPositionsNotSaved);
    WriteIni("lpo", "5");
  }
  EXPECT_TRUE(boxes.empty()) << "a save that was stored says nothing";
  Put(stored);
  // File and folder are both read-only, so a write can land neither in place nor through a new
  // file.
  ASSERT_TRUE(QFile::setPermissions(SettingsFile, QFile::ReadOwner));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  {
    const harness::ObeyFilePermissions asAUser;
    EXPECT_FALSE(common::SettingsWritable());
    const common::SavingSettings saving(common::kPositionsNotSaved);
    EXPECT_FALSE(WriteIni("lpo", "5"));
    {
      // A nested scope marks itself failed but shows no box of its own. The one box comes when the
      // outer scope ends, with the outer scope's text.
      const common::SavingSettings inner("inner");
      EXPECT_FALSE(WriteIniAll({{"tpo", "6"}}));
      EXPECT_TRUE(inner.Failed());
    }
    EXPECT_FALSE(WriteIniIf("ediset", [](const QString&) { return true; }, "3"));
    EXPECT_TRUE(boxes.empty()) << "said once, when the save is over";
  }
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(SettingsFile, QFile::ReadOwner | QFile::WriteOwner);
  // Removes the answerer set above.
  platform::SetMsgBoxAnswerer({});
  EXPECT_EQ(Bytes(), stored);
  // One box for three failed writes. It names the settings file and ends with the outer scope's
  // text.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(SettingsFile));
  EXPECT_TRUE(boxes[0].text.endsWith(common::kPositionsNotSaved));
}

}  // namespace
