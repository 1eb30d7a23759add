// Every program's start routine, with the real programs in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Harness.h"

namespace {
using harness::Program;
using harness::ProgramFolder;

QStringList FilesIn(const ProgramFolder& folder) { return QDir(folder.path()).entryList(QDir::Files); }

class ViewerStart : public ::testing::TestWithParam<const char*> {};

TEST_P(ViewerStart, WithoutSettingsEndsAndCreatesNoFile) {
  ProgramFolder folder;
  const QStringList before = FilesIn(folder);
  Program program(folder, GetParam());
  ASSERT_TRUE(program.waitForExit());
  EXPECT_EQ(FilesIn(folder), before);
}

TEST_P(ViewerStart, MarkedFolderShowsTheWindowAndASecondStartEnds) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}});
  Program first(folder, GetParam());
  ASSERT_TRUE(first.waitUntilReady());
  Program second(folder, GetParam());
  EXPECT_TRUE(second.waitForExit());
  EXPECT_TRUE(first.running());
  first.terminate();
  EXPECT_TRUE(first.waitForExit());
}

// The program folder renamed while a program runs: a start from the folder's new name is still a
// second start, and the running program's closing writes into the settings file where it is now.
TEST_P(ViewerStart, AfterItsFolderIsRenamedASecondStartEndsAndTheCloseWritesThere) {
  ProgramFolder folder;
  QTemporaryDir elsewhere;
  const QString boxes = "SUITE_MSGBOX_LOG=" + elsewhere.filePath("msgbox.log");
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"lpo", "x"}});
  Program first(folder, GetParam(), std::nullopt, {boxes});
  ASSERT_TRUE(first.waitUntilReady());
  folder.rename(folder.path() + "-renamed");
  Program second(folder, GetParam(), std::nullopt, {boxes});
  EXPECT_TRUE(second.waitForExit(10000));
  EXPECT_TRUE(first.running());
  first.terminate();
  EXPECT_TRUE(first.waitForExit());
  EXPECT_FALSE(QFile::exists(elsewhere.filePath("msgbox.log")));
  if (QString(GetParam()) == "Vistrel") return;  // it writes nothing when it closes
  EXPECT_EQ(folder.setting("ediset"), "3");
  bool number = false;
  folder.setting("lpo").toInt(&number);
  EXPECT_TRUE(number) << "the window position";
}

TEST_P(ViewerStart, DisStoredAsQuestionMarkCountsAsMissing) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "?"}});
  Program program(folder, GetParam());
  EXPECT_TRUE(program.waitForExit());
}

INSTANTIATE_TEST_SUITE_P(Programs, ViewerStart, ::testing::Values("Editor", "Calmoro", "Notebook", "Vistrel"));

TEST(SetStart, ShowsItsWindowEvenWithoutSettings) {
  ProgramFolder folder;
  Program set(folder, "Set");
  EXPECT_TRUE(set.waitUntilReady());
}

TEST(TavrinoStart, WithoutMarkerStartsHalvaneAndEnds) {
  ProgramFolder folder;
  folder.replaceWithRecorder("Halvane");
  Program tavrino(folder, "Tavrino");
  ASSERT_TRUE(tavrino.waitForExit());
  ASSERT_TRUE(harness::WaitUntil([&] { return !folder.started().isEmpty(); }));
  EXPECT_EQ(folder.started(), QStringList{"Halvane"});
}

// A settings file that is there but cannot be read reads as if every key were missing. No program
// takes that for a first run or writes over the file: each says so in a message box and ends.
TEST(UnreadableSettings, EveryProgramSaysSoAndEndsLeavingTheFileAsItIs) {
  const QByteArray stored = "[Settings]\r\nDIS=1\r\nlpo=100\r\n";
  for (const char* name : {"Tavrino", "Halvane", "Editor", "Calmoro", "Notebook", "Vistrel", "Set"}) {
    SCOPED_TRACE(name);
    ProgramFolder folder;
    for (const char* other : {"Halvane", "Tavrino"})
      if (QString(other) != name) folder.replaceWithRecorder(other);
    folder.writeFile("Brovik_Studio.INI", stored);
    ASSERT_TRUE(QFile::setPermissions(folder.file("Brovik_Studio.INI"), QFile::WriteOwner));
    Program program(folder, name);
    EXPECT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_EQ(folder.messageBoxes().size(), 1);
    EXPECT_TRUE(folder.messageBoxes()[0].contains("cannot be read")) << folder.messageBoxes()[0].toStdString();
    EXPECT_TRUE(folder.started().isEmpty()) << "no first run starts over it";
    QFile::setPermissions(folder.file("Brovik_Studio.INI"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), stored);
  }
}

// A settings file that is a pipe, or a link to a device, holds no program in its start: each says so
// naming the file and ends at once (its one-instance lock with it), leaving the thing as it is.
TEST(SettingsNotAPlainFile, EachProgramSaysSoAndEndsAtOnce) {
  const struct {
    const char* program;
    bool pipe;
  } cases[] = {{"Tavrino", true}, {"Halvane", true}, {"Editor", true}, {"Set", true}, {"Tavrino", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.pipe ? " on a FIFO" : " on a link to /dev/zero"));
    ProgramFolder folder;
    for (const char* other : {"Halvane", "Tavrino"})
      if (QString(other) != c.program) folder.replaceWithRecorder(other);
    const QString ini = folder.file("Brovik_Studio.INI");
    ASSERT_TRUE(c.pipe ? ::mkfifo(QFile::encodeName(ini), 0644) == 0 : QFile::link("/dev/zero", ini));
    Program program(folder, c.program);
    ASSERT_TRUE(program.waitForExit(15000)) << "held by the settings file";
    ASSERT_EQ(folder.messageBoxes().size(), 1);
    EXPECT_TRUE(folder.messageBoxes()[0].contains("not a plain file")) << folder.messageBoxes()[0].toStdString();
    EXPECT_TRUE(folder.messageBoxes()[0].contains(ini));
    EXPECT_TRUE(folder.started().isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(ini), &st), 0);
    EXPECT_TRUE(c.pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
  }
}

TEST(Termination, SigtermRunsTheEditorsClosing) {
  ProgramFolder folder;
  folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
  Program editor(folder, "Editor");
  ASSERT_TRUE(editor.waitUntilReady());
  editor.terminate();
  ASSERT_TRUE(editor.waitForExit());
  EXPECT_EQ(folder.setting("ediset"), "3");
}

// A settings file another editor saved as UTF-16 with its byte-order mark: every program reads it
// as it reads its own, so no first run starts over it, and what a program writes on closing stays
// in the file's encoding.
TEST(ForeignEncodings, EveryProgramReadsAUtf16SettingsFileAndKeepsItsEncoding) {
  const QString text = "[Settings]\r\nDIS=1\r\nediset=0\r\nlpo=0\r\ntpo=0\r\n";
  const struct {
    const char* name;
    QStringConverter::Encoding encoding;
    QByteArray mark;
  } encodings[] = {{"LE", QStringConverter::Utf16LE, "\xFF\xFE"}, {"BE", QStringConverter::Utf16BE, "\xFE\xFF"}};
  for (const auto& e : encodings) {
    QStringEncoder encoder(e.encoding);
    const QByteArray stored = e.mark + QByteArray(encoder.encode(text));
    for (const char* name : {"Tavrino", "Halvane", "Editor", "Calmoro", "Notebook", "Vistrel", "Set"}) {
      SCOPED_TRACE(std::string(name) + " " + e.name);
      ProgramFolder folder;
      for (const char* other : {"Halvane", "Tavrino", "m", "m2"})
        if (QString(other) != name) folder.replaceWithRecorder(other);
      folder.writeFile("Brovik_Studio.INI", stored);
      Program program(folder, name);
      if (QString(name) == "Halvane") {
        EXPECT_TRUE(program.waitForExit()) << "set up already: the welcome ends at once";
        EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), stored);
        continue;
      }
      // A loaded machine may take its time; a program that ended instead has refused the file.
      ASSERT_TRUE(program.waitUntilReady(30000)) << (program.running() ? "still starting" : "ended")
                                                 << program.output().toStdString();
      program.terminate();
      ASSERT_TRUE(program.waitForExit());
      EXPECT_TRUE(folder.started().isEmpty()) << "no first run";
      EXPECT_TRUE(folder.messageBoxes().isEmpty());
      const QByteArray after = folder.readFile("Brovik_Studio.INI");
      EXPECT_TRUE(after.startsWith(e.mark));
      EXPECT_FALSE(after.contains("[Settings]")) << "nothing written in a second encoding";
      EXPECT_EQ(folder.setting("DIS"), "1");
      if (QStringList{"Editor", "Calmoro", "Notebook"}.contains(name)) EXPECT_EQ(folder.setting("ediset"), "3");
    }
  }
}

// A shared install: the user may write the settings file but not the program folder. The programs
// (which never hold the rights that override file permissions, see Program) store their window
// positions and the change signal in place when they close. Where not even the file may be
// written, a close asked for from outside (a logout, Tavrino) ends at once, with real message
// boxes, and says what was lost on the standard error.
TEST(SharedInstall, ClosingProgramsStoreTheirPositionsAndSignalOrSaySo) {
  for (bool fileWritable : {true, false}) {
    for (const char* name : {"Editor", "Calmoro", "Notebook"}) {
      SCOPED_TRACE(std::string(name) + (fileWritable ? "" : ", nothing writable"));
      ProgramFolder folder;
      folder.replaceWithRecorder("Tavrino");
      folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}, {"lpo", "x"}});
      folder.writeFile("msgbox.log", "");
      const QByteArray stored = folder.readFile("Brovik_Studio.INI");
      const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
      QFile::setPermissions(folder.file("msgbox.log"), all);
      QFile::setPermissions(folder.file("Brovik_Studio.INI"), fileWritable ? all : QFile::ReadOwner | QFile::ReadOther);
      const auto open = QFile::permissions(folder.path());
      ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
      // A box that waited for an answer would hold the end: none is answered here.
      Program program(folder, name, std::nullopt, fileWritable ? QStringList() : QStringList{"SUITE_MSGBOX_LOG="});
      const bool ready = program.waitUntilReady();
      QThread::msleep(700);  // past the start-up load
      program.terminate();
      const bool ended = program.waitForExit(4000);  // Tavrino waits 5 s before it kills
      QFile::setPermissions(folder.path(), open);
      ASSERT_TRUE(ready);
      ASSERT_TRUE(ended);
      if (fileWritable) {
        EXPECT_EQ(folder.setting("ediset"), "3");
        bool number = false;
        folder.setting("lpo").toInt(&number);
        EXPECT_TRUE(number) << "the window position";
        EXPECT_TRUE(folder.messageBoxes().isEmpty());
        EXPECT_EQ(QDir(folder.path()).entryList({"Brovik_Studio.INI*"}, QDir::Files | QDir::Hidden),
                  QStringList{"Brovik_Studio.INI"});
      } else {
        EXPECT_EQ(folder.readFile("Brovik_Studio.INI"), stored);
        const QString said = QString::fromUtf8(program.output());
        EXPECT_TRUE(said.contains("The settings file could not be written: " + folder.file("Brovik_Studio.INI") +
                                  ". The program folder " + folder.path() + " cannot be written"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("starts them from there. The window positions were not saved.")) << said.toStdString();
      }
    }
  }
}

// The folder as a shared install leaves it to its users: theirs to read and run, not to write;
// the logs the tests read are there already and open to all.
void InstallForAll(const ProgramFolder& folder, const QStringList& recorders) {
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
  for (const char* log : {"msgbox.log", "started.log"}) {
    folder.writeFile(log, {});
    QFile::setPermissions(folder.file(log), all);
  }
  for (const QString& program : recorders) {
    folder.replaceWithRecorder(program);
    QFile::setPermissions(folder.file(program), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  }
  for (const QString& name : QDir(folder.path()).entryList({"*.INI", "*.rdf"}, QDir::Files))
    QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
}

// Run as a user without root (a numeric user id) from a program folder that user cannot write,
// every program's words name the folder, say that it cannot be written and what to do: Halvane's
// first run, Tavrino's reminder (its message file and the record of the minute's sends, each told
// once, the reminder shown all the same) and the positions of the windows that close.
TEST(SharedInstall, RunByAnotherUserEveryProgramNamesTheFolderAndWhatToDo) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting a program as another user needs root";
  constexpr unsigned kUser = 65534;
  QTemporaryDir home;
  ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), kUser, kUser), 0);
  const QStringList asUser = {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
                              "XDG_CACHE_HOME=" + home.filePath("cache")};
  const auto says = [](const ProgramFolder& folder) {
    return "he program folder " + folder.path() +
           " cannot be written: you have no permission to write in it. The programs need a folder of their own "
           "that you can write: ./run copies them into one";
  };
  const auto open = [](const ProgramFolder& folder) {
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };

  {
    SCOPED_TRACE("Halvane");
    ProgramFolder folder;
    InstallForAll(folder, {"Tavrino"});
    Program halvane(folder, "Halvane", std::nullopt, asUser, std::nullopt, kUser);
    const bool ended = halvane.waitForExit();
    open(folder);
    ASSERT_TRUE(ended);
    ASSERT_EQ(folder.messageBoxes().size(), 1);
    EXPECT_TRUE(folder.messageBoxes()[0].startsWith("Halvane\tThe settings file could not be written"));
    EXPECT_TRUE(folder.messageBoxes()[0].contains(says(folder))) << folder.messageBoxes()[0].toStdString();
    EXPECT_TRUE(folder.started().isEmpty());
  }
  {
    SCOPED_TRACE("Tavrino");
    if (harness::FakeTimeLibrary().isEmpty()) GTEST_SKIP() << "faketime is not installed";
    ProgramFolder folder;
    folder.writeSettings({{"DIS", "1"}, {"ssact", "0"}, {"beeps3", "0"}});
    folder.writeFile("list0.rdf", "10:0110:01*%*shm00Shared*%*\r\n");
    InstallForAll(folder, {"m", "m2", "Editor", "Set", "Halvane"});
    Program tavrino(folder, "Tavrino", QDateTime(QDate(2024, 3, 16), QTime(10, 0, 56)), asUser, std::nullopt, kUser);
    const bool told = harness::WaitUntil([&] { return folder.messageBoxes().size() >= 2; }, 30000);
    QThread::msleep(500);  // nothing more is told
    const QStringList boxes = folder.messageBoxes();
    const QStringList started = folder.started();
    tavrino.terminate();
    tavrino.waitForExit(8000);
    open(folder);
    ASSERT_TRUE(told) << boxes.join("\n").toStdString() << tavrino.output().toStdString();
    EXPECT_EQ(started, QStringList{"m2"}) << "the reminder is shown";
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n").toStdString();
    EXPECT_EQ(boxes.filter(folder.file("m.rdf") + "\\ncould not be written (t" + says(folder)).size(), 1)
        << boxes.join("\n").toStdString();
    EXPECT_EQ(boxes.filter(folder.file("m.sent") + "\\ncould not be written (t" + says(folder)).size(), 1)
        << boxes.join("\n").toStdString();
    for (const QString& box : boxes) EXPECT_TRUE(box.contains(says(folder))) << box.toStdString();
  }
  for (const char* name : {"Editor", "Calmoro", "Notebook"}) {
    SCOPED_TRACE(name);
    ProgramFolder folder;
    folder.writeSettings({{"DIS", "1"}, {"ediset", "0"}});
    InstallForAll(folder, {"Tavrino"});
    Program program(folder, name, std::nullopt, asUser, std::nullopt, kUser);
    const bool ready = program.waitUntilReady();
    QThread::msleep(700);  // past the start-up load
    program.terminate();
    const bool ended = program.waitForExit(8000);
    open(folder);
    ASSERT_TRUE(ready);
    ASSERT_TRUE(ended);
    const QString said = QString::fromUtf8(program.output());
    EXPECT_TRUE(said.contains("The settings file could not be written: " + folder.file("Brovik_Studio.INI") + ". T" +
                              says(folder)))
        << said.toStdString();
  }
}

}  // namespace
