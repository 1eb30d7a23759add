// The settings file: the reading and writing rules every program relies on, and safe concurrent writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "common/INIFunctions.h"
#include "platform/inifile.h"
#include "tests/support/Harness.h"

namespace {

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

struct ReadCase {
  const char* name;
  QByteArray file;  // empty: no file at all
  const char* key;
  QString expected;
};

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(SettingsFile);
    if (!c.file.isEmpty()) Put(c.file);
    EXPECT_EQ(ReadIni(c.key), c.expected);
  }
}

// The limit is 254 characters, and a character beyond the basic plane is one character however
// many units it takes: it is neither split nor counted twice.
TEST_F(IniFile, LimitCountsCharactersAndNeverCutsOneInHalf) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni("v", c.value);
    EXPECT_EQ(ReadIni("v"), c.expected);
  }
}

TEST_F(IniFile, WritingCreatesTheFileAndSection) {
  WriteIni("DIS", "1");
  EXPECT_EQ(Bytes(), "[Settings]\r\nDIS=1\r\n");
  WriteIni("mformc", "12632256");
  EXPECT_EQ(Bytes(), "[Settings]\r\nDIS=1\r\nmformc=12632256\r\n");
}

TEST_F(IniFile, LineBreaksBecomeBlanks) {
  WriteIni("textbh", "two\r\nlines\nand\rmore");
  EXPECT_EQ(ReadIni("textbh"), "two  lines and more");
}

TEST_F(IniFile, ReplacesInPlaceAndAppendsToItsSection) {
  Put("; comment\r\n[Settings]\r\nlpo=1\r\ntpo=2\r\n\r\n[Other]\r\nx=1\r\n");
  WriteIni("LPO", "5");
  WriteIni("new", "n");
  EXPECT_EQ(Bytes(), "; comment\r\n[Settings]\r\nLPO=5\r\ntpo=2\r\nnew=n\r\n\r\n[Other]\r\nx=1\r\n");
}

TEST_F(IniFile, AppendsAMissingSection) {
  Put("[Other]\nx=1");
  WriteIni("lpo", "1");
  EXPECT_EQ(Bytes(), "[Other]\nx=1\r\n[Settings]\r\nlpo=1\r\n");
  EXPECT_EQ(ReadIni("lpo"), "1");
}

TEST_F(IniFile, EmptyValueIsPresent) {
  WriteIni("textbh", "");
  EXPECT_EQ(ReadIni("textbh"), "");
}

TEST_F(IniFile, UnwritableFolderLosesTheWriteSilently) {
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
    ASSERT_TRUE(QFile::setPermissions(SettingsFile, QFile::WriteOwner));
    {
      const harness::ObeyFilePermissions asAUser;
      ASSERT_FALSE(QFile(SettingsFile).open(QIODevice::ReadOnly)) << "the file is unreadable";
      EXPECT_EQ(ReadIni("DIS"), "?");
      write();
    }
    const QFile::Permissions modeBits = ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(SettingsFile) & modeBits, QFile::WriteOwner) << "the file itself is kept";
    QFile::setPermissions(SettingsFile, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Bytes(), stored);
  }
}

TEST_F(IniFile, CompareAndSetKeepsAValueWrittenInBetween) {
  WriteIni("ediset", "2");
  // A poll saw "2"; before its reset another program writes "1": the reset must not replace it.
  WriteIni("ediset", "1");
  EXPECT_FALSE(WriteIniIf("ediset", [](const QString& v) { return v == "2"; }, "0"));
  EXPECT_EQ(ReadIni("ediset"), "1");
  EXPECT_TRUE(WriteIniIf("ediset", [](const QString& v) { return v == "1"; }, "0"));
  EXPECT_EQ(ReadIni("ediset"), "0");
  EXPECT_TRUE(WriteIniIf("missing", [](const QString& v) { return v == "?"; }, "3"));
  EXPECT_EQ(ReadIni("missing"), "3");
}

TEST_F(IniFile, ConcurrentWritersLoseNoKey) {
  constexpr int kWriters = 6, kKeys = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int k = 0; k < kKeys; ++k)
        platform::IniWrite(SettingsFile, "Settings", QString("w%1k%2").arg(w).arg(k), QString::number(k));
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(ReadIni(QString("w%1k%2").arg(w).arg(k)), QString::number(k));
}

TEST_F(IniFile, ReaderNeverSeesAHalfWrittenFile) {
  for (int k = 0; k < 50; ++k) WriteIni(QString("key%1").arg(k), QString(200, 'v'));
  pid_t pid = fork();
  if (pid == 0) {
    for (int i = 0; i < 300; ++i) platform::IniWrite(SettingsFile, "Settings", "key25", QString(100 + i % 150, 'w'));
    _exit(0);
  }
  int torn = 0;
  for (int i = 0; i < 600; ++i)
    if (ReadIni("key49") != QString(200, 'v') || ReadIni("key0") != QString(200, 'v')) ++torn;
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(torn, 0);
}

}  // namespace
