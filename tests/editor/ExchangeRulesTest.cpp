// The export folder name, the export copy and its clean-up, and the program folder test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/Exchange.h"
#include "platform/paths.h"

namespace {

using records::KindSet;

TEST(ExportFolderName, CleaningAndRefusal) {
  struct Case {
    const char* typed;
    const char* cleaned;
    const char* refusal;  // "" when the name is taken
  };
  const Case cases[] = {
      {"a/b:c", "a b c", ""},
      {"  Work,Home  ", "Work Home", ""},
      {"../up", ".. up", ""},  // the separator is gone, so it names one folder inside the chosen one
      {"...", "...", ""},
      {"", "", "Please enter a folder name"},
      {"   ", "", "Please enter a folder name"},
      {"/", "", "Please enter a folder name"},
      {"<>|?*\"\\ ,", "", "Please enter a folder name"},
      {"..", "..", "\"..\" is not a name for a new folder. Please enter a folder name"},
      {" . ", ".", "\".\" is not a name for a new folder. Please enter a folder name"},
      {"a\tb", "a\tb", "The folder name holds characters that cannot be used. Please enter a folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString cleaned = editor::CleanFolderName(c.typed);
    EXPECT_EQ(cleaned, c.cleaned);
    EXPECT_EQ(editor::FolderNameRefusal(cleaned), c.refusal);
  }
}

TEST(ExportFolderName, JoinedWithOneSeparator) {
  EXPECT_EQ(editor::ExportTarget("/home/me", "Lists"), "/home/me/Lists");
  EXPECT_EQ(editor::ExportTarget("/", "Lists"), "/Lists");
}

class ExportCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.isValid() && parent.isValid());
    platform::SetProgramFolder(program.path());
  }
  void Put(const QString& name, const QByteArray& bytes) {
    QFile f(program.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static KindSet Kinds(std::initializer_list<int> kinds) {
    KindSet set{};
    for (int k : kinds) set[k] = true;
    return set;
  }
  QTemporaryDir program, parent;
};

// A ticked kind without its snapshot: nothing half-done stays behind, and the same name works later.
TEST_F(ExportCopy, AFailedCopyLeavesNoFolderAndCanBeRetried) {
  Put("list1t.rdf", "07:3008:00*%*shm11Mon*%*\r\n");
  const QString target = parent.filePath("Out");
  editor::ExportResult result = editor::ExportLists(target, Kinds({1, 8}));
  EXPECT_EQ(result.status, editor::ExportStatus::CopyFailed);
  EXPECT_EQ(result.failed, Kinds({8}));
  EXPECT_FALSE(QDir(target).exists());
  EXPECT_EQ(editor::ExportFailureText(target, result),
            "The records of \"Special day\" could not be copied into " + target + "!\nNothing was exported.");

  Put("list8t.rdf", "*%*\r\n");
  result = editor::ExportLists(target, Kinds({1, 8}));
  EXPECT_EQ(result.status, editor::ExportStatus::Done);
  EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"list1a.rdf", "list8a.rdf"}));
}

TEST_F(ExportCopy, AnEntryOfThatNameOrAMissingParentStopsBeforeAnythingIsWritten) {
  Put("list1t.rdf", "*%*\r\n");
  QFile file(parent.filePath("AFile"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(editor::ExportLists(parent.filePath("AFile"), Kinds({1})).status, editor::ExportStatus::FolderExists);

  const QString orphan = parent.filePath("gone/Out");
  const editor::ExportResult result = editor::ExportLists(orphan, Kinds({1}));
  EXPECT_EQ(result.status, editor::ExportStatus::CreateFailed);
  EXPECT_FALSE(QDir(parent.filePath("gone")).exists());
  EXPECT_EQ(editor::ExportFailureText(orphan, result),
            "The folder " + orphan + " could not be created!\nPlease select another folder.");
}

TEST_F(ExportCopy, TheProgramFolderIsRecognisedHoweverItIsSpelled) {
  EXPECT_TRUE(editor::IsProgramFolder(program.path()));
  EXPECT_TRUE(editor::IsProgramFolder(program.path() + "/"));
  EXPECT_TRUE(editor::IsProgramFolder(program.path() + "/../" + QDir(program.path()).dirName()));
  ASSERT_TRUE(QFile::link(program.path(), parent.filePath("link")));
  EXPECT_TRUE(editor::IsProgramFolder(parent.filePath("link")));
  EXPECT_FALSE(editor::IsProgramFolder(parent.path()));
}

}  // namespace
