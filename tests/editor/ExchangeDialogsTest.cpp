// The export and import dialogs driven from the Editor's menu: what lands in the folders, what the
// lists hold afterwards, the messages, and the main window handed back.
#include <QApplication>
#include <functional>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

#include "editor/ExpRec.h"
#include "editor/FolderBrowse.h"
#include "editor/ImpRec.h"
#include "editor/XPButton.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/Harness.h"

namespace {

// Snapshot contents as written to list files: each record is a key followed by *%*shm11, its text
// and *%*, and a file ends with CRLF; the keys the tests read back, such as 07:3008:00, are the
// text before a record's first *%*.
const QByteArray kEveryday = "06:3007:00*%*shm11Wake*%*\r\n";
const QByteArray kMonday = "07:3008:00*%*shm11Call*%*09:0009:30*%*shm11Meet*%*\r\n";
const QByteArray kSpecial = "20250320073008:00*%*shm11Trip*%*\r\n";
const QByteArray kEachMonth = "12073008:00*%*shm11twelfth*%*\r\n";
// Offered for import with the 20th before the 5th, while the Base case later expects Keys(10) as
// {"05073008:00", "20073008:00"}, so an import stores its records in key order.
const QByteArray kEachMonthOffered = "20073008:00*%*shm11twentieth*%*05073008:00*%*shm11fifth*%*\r\n";

// Fixture over EditorWindow that swaps the folder chooser for one returning `chosen`, so Browse
// never shows a real QFileDialog; `outside` plays the user's folders apart from the program folder
// `dir`.
class ExchangeDialogs : public EditorWindow {
 protected:
  void SetUp() override {
    EditorWindow::SetUp();
    ASSERT_TRUE(outside.isValid());
    // Installed in SetUp so every Browse in every test gets `chosen` unless a test puts the real
    // chooser back itself.
    UseQueuedChooser();
  }
  void UseQueuedChooser() {
    // The lambda reads `chosen` when the dialog calls it, so setting `chosen` just before clicking
    // Browse decides the answer; an empty `chosen` is taken as Cancel (see
    // AFolderWithoutExchangeFilesIsNoSource).
    editor::SetFolderChooser([this](QWidget*, const QString& title, const QString&) {
      chooserTitle = title;
      return chosen;
    });
  }
  void TearDown() override {
    // An empty function puts the real QFileDialog chooser back, which importOpensIn relies on; it
    // is reset before the base TearDown so the lambda, which captures this fixture, is not left
    // installed.
    editor::SetFolderChooser({});
    EditorWindow::TearDown();
  }

  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // The chooser answer must be set before the click, since btnBrowse asks the chooser during the
  // click.
  void Browse(editor::ExchangeDialog& dialog, const QString& folder) {
    chosen = folder;
    Click(dialog.btnBrowse);
  }
  // Writes into `outside`, the folder imports read from; the file is closed when `f` goes out of
  // scope, before any dialog reads it.
  void Offer(const QString& name, const QByteArray& bytes) {
    QFile f(outside.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Absent files read back as the text (missing), so a comparison with an expected snapshot fails
  // with a readable value instead of an empty array.
  QByteArray Exported(const QString& name) {
    QFile f(outside.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  // Directories are listed too, so a leftover or nested folder shows up in comparisons; the names
  // come in QDir's name order, which puts list10a.rdf before list1a.rdf.
  QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
  // Kinds in ascending order whose checkbox is enabled, which the dialogs allow only for kinds
  // that have something to exchange.
  std::vector<int> Enabled(const editor::ExchangeDialog& dialog) {
    std::vector<int> kinds;
    for (int k = 0; k < records::kKindCount; ++k)
      if (dialog.Check[k]->isEnabled()) kinds.push_back(k);
    return kinds;
  }
  std::vector<int> Ticked(const editor::ExchangeDialog& dialog) {
    std::vector<int> kinds;
    for (int k = 0; k < records::kKindCount; ++k)
      if (dialog.Check[k]->isChecked()) kinds.push_back(k);
    return kinds;
  }
  // Opens the export dialog from the menu, browses to `outside`, ticks the given kinds and types
  // the name, then returns the dialog still open with Export not yet clicked.
  ExpRec& OpenExport(std::initializer_list<int> tick, const QString& name) {
    form->mnuExpRec->trigger();
    ExpRec& dialog = form->ExportDialog();
    Browse(dialog, outside.path());
    for (int k : tick) dialog.Check[k]->click();
    QTest::keyClicks(dialog.Text1, name);
    return dialog;
  }
  // Keys of one kind in the order the store holds them, which is how the import tests check
  // replacement, merging and sorting.
  QStringList Keys(int kind) {
    QStringList keys;
    for (const records::Row& row : form->store.List[kind]) keys << row.key;
    return keys;
  }
  QList<int> Marks(int kind) {
    QList<int> marks;
    for (const records::Row& row : form->store.List[kind]) marks << row.mark;
    return marks;
  }
  // Checks that exactly one message box was shown and then clears the list so the next check
  // starts from none; if the count is wrong, the ASSERT returns early and the boxes are kept.
  void ExpectOneBox(const QString& text, const QString& title, QMessageBox::Icon icon) {
    ASSERT_EQ(boxes.size(), 1u) << text.toStdString();
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].title, title);
    EXPECT_EQ(boxes[0].icon, icon);
    boxes.clear();
  }
  // The dialog is still open over the disabled main window.
  void ExpectStillOpen(const QDialog& dialog) {
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(form->isEnabled());
  }
  // The opposite of ExpectStillOpen: the dialog is hidden and the main window takes input again.
  void ExpectHandedBack(const QDialog& dialog) {
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(form->isEnabled());
  }

  QTemporaryDir outside;  // where the user exports to and imports from
  // What the stub chooser answers next; empty stands for the user pressing Cancel.
  QString chosen;
  // The title the stub was last asked with, checked against the text the user sees.
  QString chooserTitle;
};

TEST_F(ExchangeDialogs, ExportCopiesTheTickedSnapshotsByteForByteIntoANewFolder) {
  WriteFile("list0.rdf", kEveryday);
  WriteFile("list1.rdf", kMonday);
  WriteFile("list8.rdf", kSpecial);
  Open();
  form->mnuExpRec->trigger();
  ExpRec& dialog = form->ExportDialog();
  ExpectStillOpen(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Export Records");
  // Kinds 0, 1 and 8 are enabled because list0.rdf, list1.rdf and list8.rdf were written; every
  // other kind has no records.
  EXPECT_EQ(Enabled(dialog), (std::vector<int>{0, 1, 8}));  // only kinds holding records
  EXPECT_FALSE(dialog.btn[0]->isEnabled());

  Browse(dialog, outside.path());
  EXPECT_EQ(chooserTitle, "Please select a folder.");
  EXPECT_EQ(dialog.txtFolder->text(), outside.path());
  // CleanFolderName turns the colon into a blank and trims the outer blanks, so "  My:Lists "
  // becomes "My Lists", the folder expected below.
  QTest::keyClicks(dialog.Text1, "  My:Lists ");
  EXPECT_FALSE(dialog.btn[0]->isEnabled());  // nothing ticked yet
  dialog.Check[1]->click();
  dialog.Check[8]->click();
  ASSERT_TRUE(dialog.btn[0]->isEnabled());
  Click(dialog.btn[0]);

  EXPECT_TRUE(boxes.empty());
  const QString target = outside.filePath("My Lists");
  EXPECT_EQ(Files(target), (QStringList{"list1a.rdf", "list8a.rdf"}));  // Everyday was not ticked
  // Exchange copies take the kind number plus "a" (list1a.rdf, list8a.rdf) and must equal the
  // loaded snapshot bytes exactly.
  for (const auto& [kind, bytes] : {std::pair{1, kMonday}, std::pair{8, kSpecial}}) {
    QFile copy(target + QString("/list%1a.rdf").arg(kind));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray copied = copy.readAll();
    EXPECT_EQ(copied, bytes);
  }
  ExpectHandedBack(dialog);

  // The next opening starts from nothing.
  form->mnuExpRec->trigger();
  EXPECT_TRUE(Ticked(dialog).empty());
  EXPECT_TRUE(dialog.Text1->text().isEmpty());
  EXPECT_TRUE(dialog.txtFolder->text().isEmpty());
  EXPECT_FALSE(dialog.btn[0]->isEnabled());
  Click(dialog.btn[1]);
  ExpectHandedBack(dialog);
}

TEST_F(ExchangeDialogs, ANameThatIsNoNewFolderInsideTheChosenOneIsRefused) {
  WriteFile("list1.rdf", kMonday);
  Open();
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"/", "Please enter a folder name"},
      {" \\ | ", "Please enter a folder name"},
      {"..", "\"..\" is not a name for a new folder. Please enter a folder name"},
      {".", "\".\" is not a name for a new folder. Please enter a folder name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ExpRec& dialog = OpenExport({1}, c.typed);
    Click(dialog.btn[0]);
    ExpectOneBox(c.message, "Info", QMessageBox::Warning);
    EXPECT_TRUE(Files(outside.path()).isEmpty());
    // A refused ".." must not have written a copy into the parent of the chosen folder.
    EXPECT_FALSE(QFile::exists(outside.path() + "/../list1a.rdf"));
    ExpectStillOpen(dialog);
    Click(dialog.btn[1]);
    ExpectHandedBack(dialog);
  }

  // Blanks alone never make the button usable.
  ExpRec& dialog = OpenExport({1}, "   ");
  EXPECT_FALSE(dialog.btn[0]->isEnabled());
  Click(dialog.btn[1]);
}

TEST_F(ExchangeDialogs, AnExistingFolderIsReportedAndLeftAsItWas) {
  WriteFile("list1.rdf", kMonday);
  ASSERT_TRUE(QDir(outside.path()).mkdir("Lists"));
  Open();
  ExpRec& dialog = OpenExport({1}, "Lists");
  Click(dialog.btn[0]);
  // The box names the full target path; the existing folder gets no files, and the dialog stays
  // open so the user can change the name.
  ExpectOneBox(outside.filePath("Lists") + " already exists!", "Folder Exists", QMessageBox::Warning);
  EXPECT_TRUE(Files(outside.filePath("Lists")).isEmpty());
  ExpectStillOpen(dialog);
}

// The export holds what this Editor showed when "Export Data" was chosen, whatever another Editor
// of the folder saves or exports meanwhile, and "Export Data" leaves nothing in the program folder
// that another Editor could take for its own.
TEST_F(ExchangeDialogs, TheExportHoldsWhatThisEditorShowedWhateverTheFolderHoldsMeanwhile) {
  WriteFile("list1.rdf", kMonday);
  WriteFile("list8.rdf", kSpecial);
  Open();
  const QStringList before = Files(dir.path());
  ExpRec& dialog = OpenExport({1, 8}, "Lists");
  // Opening the export writes nothing into the program folder: the snapshots are held in memory
  // from the moment the dialog opens.
  EXPECT_EQ(Files(dir.path()).join(" ").toStdString(), before.join(" ").toStdString());
  // Another Editor empties Special day and saves, and takes its own snapshots under the old names.
  ASSERT_TRUE(QFile::remove(dir.filePath("list8.rdf")));
  WriteFile("list1t.rdf", "07:3008:00*%*shm11not ours*%*\r\n");
  WriteFile("list1.rdf", "07:3008:00*%*shm11not ours*%*\r\n");
  Click(dialog.btn[0]);
  EXPECT_TRUE(boxes.empty());
  // The copies still hold what was loaded at Open, not the changed files on disk, and Special day
  // is exported though list8.rdf is gone.
  EXPECT_EQ(Exported("Lists/list1a.rdf"), kMonday);
  EXPECT_EQ(Exported("Lists/list8a.rdf"), kSpecial);
  ExpectHandedBack(dialog);
}

// Two Editors of one program folder, each with its export dialog open while the other adds, deletes
// all or saves: each export holds the records its own Editor shows.
TEST_F(ExchangeDialogs, TwoEditorsOfOneFolderEachExportTheirOwnRecords) {
  struct Case {
    const char* name;
    // Runs while `form` points to the second Editor, so the fixture's helpers act on it.
    std::function<void()> meanwhile;  // what the other Editor does, as `form`
    bool otherExports;                // the other Editor's export dialog is open too
  };
  const Case cases[] = {
      {"adds without saving and opens its own export",
       [this] {
         Times("07:00", "08:00");
         Message("By the other");
         Add();
         form->mnuExpRec->trigger();
       },
       true},
      {"deletes all of Everyday and saves",
       [this] {
         form->store.ClearKind(0);
         QTest::mouseClick(form->btnn[0], Qt::LeftButton);
       },
       false},
      {"adds and saves", [this] { AddACallAndStandBy(); }, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder name each round, since ExportLists refuses a name that already exists in
    // `outside`.
    const QString name = "Lists" + QString::number(round++);
    // Removed before each round so files under these names from an earlier round's Editors do not
    // carry into this round's Open.
    for (const char* file : {"list0r.rdf", "list0t.rdf"}) QFile::remove(dir.filePath(file));
    WriteFile("list0.rdf", kEveryday);
    Open();
    ExpRec& mine = OpenExport({0}, name);
    // The first Editor is moved out of `form` so that Open() builds a second Editor of the same
    // program folder in `form`.
    std::unique_ptr<frmMain> self = std::move(form);
    Open();
    c.meanwhile();
    std::unique_ptr<frmMain> other = std::move(form);
    form = std::move(self);
    Click(mine.btn[0]);
    // gtest evaluates the streamed message only when the expectation fails, so boxes.front() is
    // read only when boxes is not empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    EXPECT_EQ(Exported(name + "/list0a.rdf"), kEveryday);
    ExpectHandedBack(mine);
    // The other Editor's dialog was opened after its unsaved Add, so its export must hold both
    // Wake and the added record, while this Editor's export above held only Wake.
    if (c.otherExports) {
      std::swap(form, other);
      ExpRec& theirs = form->ExportDialog();
      Browse(theirs, outside.path());
      theirs.Check[0]->click();
      QTest::keyClicks(theirs.Text1, name + " of the other");
      Click(theirs.btn[0]);
      EXPECT_EQ(Exported(name + " of the other/list0a.rdf"),
                "06:3007:00*%*shm11Wake*%*07:0008:00*%*shm11By the other*%*\r\n");
      std::swap(form, other);
    }
    // Both Editors are destroyed so the next round's Open starts from the files alone.
    other.reset();
    form.reset();
    boxes.clear();
  }
}

// The real folder chooser of the import opens in the home folder, and once the user has exported,
// in the folder that export made; never in the folder the Editor runs in, the program folder.
TEST_F(ExchangeDialogs, TheImportsFolderChooserOpensWhereTheUserLastExported) {
  WriteFile("list1.rdf", kMonday);
  Open();
  // Restores the working directory when the test ends, even if an ASSERT returns early.
  struct RestoreCurrent {
    QString path = QDir::currentPath();
    ~RestoreCurrent() { QDir::setCurrent(path); }
  } restore;
  // With the working directory set to the program folder, a chooser falling back to the current
  // directory would open there and fail the comparison.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // Puts back the real chooser; the zero-time timer runs once the modal QFileDialog's event loop
  // is running, reads where it opened and rejects it, which the dialog reports as Cancel.
  auto importOpensIn = [this] {
    editor::SetFolderChooser({});
    QString shown;
    QTimer::singleShot(0, [&shown] {
      if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        // Paths are compared canonically so a symbolic link in the temporary or home path does not
        // make equal folders differ.
        shown = QFileInfo(chooser->directory().absolutePath()).canonicalFilePath();
        chooser->reject();
      }
    });
    form->mnuImRec->trigger();
    ImpRec& dialog = form->ImportDialog();
    Click(dialog.btnBrowse);
    ExpectOneBox("The Cancel button was pressed.", "Editor", QMessageBox::Warning);
    Click(dialog.btn[1]);
    // Reinstates the stub so OpenExport's Browse below does not block on a real chooser.
    UseQueuedChooser();
    return shown.toStdString();
  };
  EXPECT_EQ(importOpensIn(), QFileInfo(QDir::homePath()).canonicalFilePath().toStdString());
  Click(OpenExport({1}, "Lists").btn[0]);
  ASSERT_TRUE(QFileInfo(outside.filePath("Lists")).isDir());
  EXPECT_EQ(importOpensIn(), QFileInfo(outside.filePath("Lists")).canonicalFilePath().toStdString());
  // Once the exported folder is gone, the chooser falls back to the home folder rather than a
  // folder that no longer exists.
  ASSERT_TRUE(QDir(outside.filePath("Lists")).removeRecursively());
  EXPECT_EQ(importOpensIn(), QFileInfo(QDir::homePath()).canonicalFilePath().toStdString());
}

TEST_F(ExchangeDialogs, ImportAsBaseReplacesTheKindAndAsAnnexAddsToIt) {
  struct Case {
    // A pointer to a frmMain member lets the Base and Annex menu items share one test body.
    QAction* frmMain::*item;
    const char* caption;
    QStringList keys;
    QList<int> marks;
  };
  // Base replaces list10's own 12073008:00 with the two offered records; Annex keeps it and sorts
  // it between them, and its mark (4) differs from the imported records' marks (6).
  const Case cases[] = {
      {&frmMain::mnuImRec, "Import Records as Base", {"05073008:00", "20073008:00"}, {2, 2}},
      {&frmMain::mnuImRec2, "Import Records as Annex", {"05073008:00", "12073008:00", "20073008:00"}, {6, 4, 6}},
  };
  Offer("list10a.rdf", kEachMonthOffered);
  Offer("list1a.rdf", kMonday);
  WriteFile("list10.rdf", kEachMonth);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Each case opens a new Editor, so the Annex case starts from list10.rdf again.
    Open();
    (form.get()->*c.item)->trigger();
    ImpRec& dialog = form->ImportDialog();
    EXPECT_EQ(dialog.windowTitle(), c.caption);
    ExpectStillOpen(dialog);
    // The dialog is centred on the main window to within 2 pixels in Manhattan length.
    const QPoint offCentre = dialog.geometry().center() - form->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // Before a folder is chosen no kind can be ticked and Import is disabled.
    EXPECT_TRUE(Enabled(dialog).empty());
    EXPECT_FALSE(dialog.btn[0]->isEnabled());

    Browse(dialog, outside.path());
    // Browsing ticks and enables exactly the kinds with an exchange file in the folder: list1a.rdf
    // and list10a.rdf.
    EXPECT_EQ(Ticked(dialog), (std::vector<int>{1, 10}));
    EXPECT_EQ(Enabled(dialog), (std::vector<int>{1, 10}));
    // Unticking Monday leaves Each month ticked, so Import stays usable; unticking Each month as
    // well leaves nothing and disables it, and the last click ticks it again.
    dialog.Check[1]->click();
    EXPECT_TRUE(dialog.btn[0]->isEnabled());
    dialog.Check[10]->click();
    EXPECT_FALSE(dialog.btn[0]->isEnabled());
    dialog.Check[10]->click();
    Click(dialog.btn[0]);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Keys(10), c.keys);
    EXPECT_EQ(Marks(10), c.marks);
    EXPECT_EQ(form->store.KindCount(1), 0);  // unticked: not taken in
    // The import reads the exchange files where they are and leaves no copy of them in the program
    // folder.
    EXPECT_TRUE(QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty());
    EXPECT_EQ(Files(outside.path()), (QStringList{"list10a.rdf", "list1a.rdf"}));  // the source stays
    ExpectHandedBack(dialog);
    EXPECT_TRUE(dialog.txtFolder->text().isEmpty());
  }
}

TEST_F(ExchangeDialogs, AFolderWithoutExchangeFilesIsNoSource) {
  Open();
  form->mnuImRec->trigger();
  ImpRec& dialog = form->ImportDialog();

  // An empty answer from the chooser is treated as Cancel and reported.
  chosen.clear();
  Click(dialog.btnBrowse);
  ExpectOneBox("The Cancel button was pressed.", "Editor", QMessageBox::Warning);

  // A folder that does not exist is refused with a Critical box.
  Browse(dialog, outside.filePath("nowhere"));
  ExpectOneBox(" Please select another folder ", "Info", QMessageBox::Critical);

  // Choosing the program folder itself is refused and the folder field stays empty.
  Browse(dialog, dir.path());
  ExpectOneBox("Please don't select the program folder: " + dir.path() + "!", "Editor", QMessageBox::Information);
  EXPECT_TRUE(dialog.txtFolder->text().isEmpty());

  // An existing folder holding no listNa.rdf file is refused too, and Import stays disabled.
  Browse(dialog, outside.path());
  ExpectOneBox("The selected folder does not contain records! ", "Editor", QMessageBox::Information);
  EXPECT_TRUE(dialog.txtFolder->text().isEmpty());
  EXPECT_FALSE(dialog.btn[0]->isEnabled());
  ExpectStillOpen(dialog);
  Click(dialog.btn[1]);
  ExpectHandedBack(dialog);
}

// A program folder the user cannot write (a shared install): Save and Import each say that it
// cannot be written, name it and say what to do, and every record stays in the window; Export,
// which writes only outside it, still opens.
TEST_F(ExchangeDialogs, AProgramFolderTheUserCannotWriteIsNamedWithWhatToDo) {
  WriteFile("list1.rdf", kMonday);
  Offer("list10a.rdf", kEachMonthOffered);
  Open();
  const auto writable = QFile::permissions(dir.path());
  // The program folder is made read-only and its previous permissions are put back when the test
  // ends, even if an ASSERT returns early.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), writable); });
  const harness::ObeyFilePermissions asAUser;
  const QString folderSays = "the program folder " + dir.path() +
                             " cannot be written: you have no permission to write in it. The programs need a "
                             "folder of their own that you can write: ./run copies them into one";
  // Every failure here must produce one box naming the folder and what to do, and must not show
  // the raw "No such file" system text.
  const auto expectFolderNamed = [&](const char* command) {
    SCOPED_TRACE(command);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(folderSays, Qt::CaseInsensitive)) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains("No such file")) << boxes[0].text.toStdString();
    boxes.clear();
  };

  // The save fails on the read-only folder, yet the window stays open with the added record still
  // listed under Everyday.
  AddACallAndStandBy();
  expectFolderNamed("Stand by");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->store.KindCount(0), 1);

  // The export's snapshots stay in the Editor: it writes only into the folder the user picks.
  form->mnuExpRec->trigger();
  EXPECT_TRUE(boxes.empty());
  ExpRec& exportDialog = form->ExportDialog();
  EXPECT_TRUE(exportDialog.isVisible());
  Click(exportDialog.btn[1]);
  ExpectHandedBack(exportDialog);

  form->mnuImRec->trigger();
  ImpRec& dialog = form->ImportDialog();
  Browse(dialog, outside.path());
  Click(dialog.btn[0]);
  // The import box first says which kind's records were not taken, then names the folder as Save
  // did.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("The records of \"Each month\" could not be taken from " + outside.path()))
      << boxes[0].text.toStdString();
  expectFolderNamed("Import");
  // Monday had no exchange file, so it keeps its own two records, and Each month takes none in.
  EXPECT_EQ(Keys(1), (QStringList{"07:3008:00", "09:0009:30"}));
  EXPECT_EQ(form->store.KindCount(10), 0);
}

// The files may go between "Browse" and "Import": nothing is emptied for what is not there.
TEST_F(ExchangeDialogs, ExchangeFilesGoneBeforeImportAreReportedAndTheirListsKept) {
  WriteFile("list1.rdf", kMonday);
  WriteFile("list10.rdf", kEachMonth);
  Offer("list1a.rdf", "06:0006:30*%*shm11Early*%*\r\n");
  Offer("list10a.rdf", kEachMonthOffered);
  Open();
  form->mnuImRec->trigger();
  ImpRec& dialog = form->ImportDialog();
  Browse(dialog, outside.path());
  // Both files vanish after Browse ticked them, so Import finds nothing and reports it as it does
  // for an empty folder, keeping Each month's own record.
  ASSERT_TRUE(QFile::remove(outside.filePath("list1a.rdf")));
  ASSERT_TRUE(QFile::remove(outside.filePath("list10a.rdf")));
  Click(dialog.btn[0]);
  ExpectOneBox("The selected folder does not contain records! ", "Editor", QMessageBox::Information);
  EXPECT_EQ(Keys(10), QStringList{"12073008:00"});
  ExpectStillOpen(dialog);

  Offer("list10a.rdf", kEachMonthOffered);
  Offer("list1a.rdf", "06:0006:30*%*shm11Early*%*\r\n");
  Browse(dialog, outside.path());
  // Only Monday's file vanishes this time: Monday is reported and kept, Each month is replaced
  // with the offered records, and the dialog closes.
  ASSERT_TRUE(QFile::remove(outside.filePath("list1a.rdf")));
  Click(dialog.btn[0]);
  ExpectOneBox("The records of \"Monday\" could not be taken from " + outside.path() +
                   "!\nThose lists are as they were.",
               "Info", QMessageBox::Critical);
  EXPECT_EQ(Keys(1), (QStringList{"07:3008:00", "09:0009:30"}));
  EXPECT_EQ(Keys(10), (QStringList{"05073008:00", "20073008:00"}));
  ExpectHandedBack(dialog);
}

// A round trip through an export of more records than a list can take in: the user is asked before
// anything changes, and "No" changes nothing.
TEST_F(ExchangeDialogs, AnImportThatWouldLeaveRecordsOutAsksFirst) {
  // Each i gives a distinct time: the hour is 100 + i / 60 and the minute 100 + i % 60, cut to two
  // digits, so i = 61 gives 01:01 and i = 1199 gives 19:59; the key is that time twice.
  QByteArray many;
  for (int i = 0; i < 1200; ++i) {
    const QByteArray time = QByteArray::number(100 + i / 60).right(2) + ":" + QByteArray::number(100 + i % 60).right(2);
    many += time + time + "*%*shm11r" + QByteArray::number(i) + "*%*";
  }
  WriteFile("list3.rdf", many + "\r\n");
  Open();
  // Opening keeps all 1200 records of the file but warns about them in one box.
  ASSERT_EQ(form->store.KindCount(3), 1200);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("1200 records in list3.rdf")) << boxes[0].text.toStdString();
  boxes.clear();
  ExpRec& exported = OpenExport({3}, "Wednesdays");
  Click(exported.btn[0]);
  ExpectHandedBack(exported);

  int rowsWhenAsked = -1;
  // Records each box and how many Wednesday rows the store held while the question was showing, to
  // prove nothing changed before the answer; it gives `reply` when the box offers it and Ok
  // otherwise.
  platform::SetMsgBoxAnswerer([&](const platform::MsgBoxCall& call) {
    boxes.push_back(call);
    rowsWhenAsked = form->store.KindCount(3);
    return (call.buttons & reply) ? reply : QMessageBox::Ok;
  });
  // No comes first, so the Yes round starts from the untouched 1200 records.
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    reply = answer;
    form->mnuImRec->trigger();
    ImpRec& dialog = form->ImportDialog();
    Browse(dialog, outside.filePath("Wednesdays"));
    Click(dialog.btn[0]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].text,
              "This import would leave records out:\n"
              "\"Wednesday\": 200 records left out, as a list can hold at most 1000 records\n"
              "Import the others anyway?");
    EXPECT_EQ(rowsWhenAsked, 1200);
    boxes.clear();
    EXPECT_TRUE(QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty());
    if (answer == QMessageBox::No) {
      EXPECT_EQ(form->store.KindCount(3), 1200);
      // After No every row keeps the MarkOwnFile mark it had on loading, and the kind is not
      // marked as imported.
      EXPECT_EQ(Marks(3).count(records::MarkOwnFile), 1200);
      EXPECT_FALSE(form->store.ImportedList[3]);
      ExpectStillOpen(dialog);
      Click(dialog.btn[1]);
    } else {
      // After Yes, 1000 of the 1200 exported records are taken in, the most a list holds, each
      // marked MarkBase.
      EXPECT_EQ(form->store.KindCount(3), 1000);
      EXPECT_EQ(Marks(3).count(records::MarkBase), 1000);
      ExpectHandedBack(dialog);
    }
  }
}

// An import that would keep none of a file's records, or take none for a full list, says so before
// anything changes; it asks to go on only when it would still take something in.
TEST_F(ExchangeDialogs, AnImportThatKeepsNoRecordOfAFileSaysSoBeforeAnythingChanges) {
  WriteIni("oldrec", "1");
  QByteArray wednesday;
  // Exactly 1000 records, so list3 is full and one more offered record must be refused.
  for (int i = 0; i < 1000; ++i) {
    const QByteArray time = QByteArray::number(100 + i / 60).right(2) + ":" + QByteArray::number(100 + i % 60).right(2);
    wednesday += time + time + "*%*shm11r" + QByteArray::number(i) + "*%*";
  }
  WriteFile("list3.rdf", wednesday + "\r\n");
  WriteFile("list8.rdf", kSpecial);  // 20 March; the clock says 10 March 2025
  WriteFile("list1.rdf", kMonday);
  // Both offered dates are before 10 March 2025, so the import would keep none of them.
  Offer("list8a.rdf", "20250301073008:00*%*shm11past*%*20250309073008:00*%*shm11yesterday*%*\r\n");
  Open();
  const QString pastLine =
      "\"Special day\": every record is dated before today and is left out, so the list stays as it is";
  // Opens the dialog through the given menu item, browses to `outside` and clicks Import,
  // returning the dialog for the checks.
  auto import = [&](QAction* item) -> ImpRec& {
    item->trigger();
    ImpRec& dialog = form->ImportDialog();
    Browse(dialog, outside.path());
    Click(dialog.btn[0]);
    return dialog;
  };

  // Only list8a.rdf is offered and all of it is past, so nothing would be taken in: the box
  // informs without asking, and the dialog stays open.
  ImpRec& dialog = import(form->mnuImRec);
  ExpectOneBox("This import would take in no record:\n" + pastLine + "\nThe lists stay as they are.", "Editor",
               QMessageBox::Information);
  ExpectStillOpen(dialog);
  Click(dialog.btn[1]);

  // Annex into the full Wednesday list refuses its one record, so again nothing is taken in and
  // both reasons are listed in one box.
  Offer("list3a.rdf", "23:5923:59*%*shm11one more*%*\r\n");
  import(form->mnuImRec2);
  ExpectOneBox("This import would take in no record:\n"
               "\"Wednesday\": 1 record left out, as a list can hold at most 1000 records\n" +
                   pastLine + "\nThe lists stay as they are.",
               "Editor", QMessageBox::Information);
  ExpectStillOpen(dialog);
  Click(dialog.btn[1]);
  EXPECT_TRUE(QDir(dir.path()).entryList({"list*a.rdf"}, QDir::Files).isEmpty());
  EXPECT_EQ(form->store.KindCount(3), 1000);
  EXPECT_EQ(form->store.ImportedList, records::KindSet{});

  // With list1a.rdf offered, Monday would take a record in, so the box asks, and the Yes in
  // `reply` lets the import go on.
  QFile::remove(outside.filePath("list3a.rdf"));
  Offer("list1a.rdf", "06:0006:30*%*shm11Early*%*\r\n");
  reply = QMessageBox::Yes;
  import(form->mnuImRec);
  ExpectOneBox("This import would leave records out:\n" + pastLine + "\nImport the others anyway?", "Editor",
               QMessageBox::Question);
  ExpectHandedBack(dialog);
  EXPECT_EQ(Keys(1), QStringList{"06:0006:30"});
  EXPECT_EQ(Keys(8), QStringList{"20250320073008:00"});
  // btnn[0] saves, as in the Everyday case above; Special day's file is written back byte for byte
  // as it was before the import.
  QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  EXPECT_EQ(ReadFile("list8.rdf"), kSpecial);
}

TEST_F(ExchangeDialogs, AnExchangeFileThatCannotBeReadLeavesItsKindAndSaysSo) {
  WriteFile("list1.rdf", kMonday);
  WriteFile("list10.rdf", kEachMonth);
  QByteArray utf16;
  // Each byte is followed by a zero byte, so the file is not in the form the import reads and
  // Monday is refused as a whole.
  for (char c : QByteArray("06:0006:30*%*shm11Early*%*\r\n")) utf16 += QByteArray(1, c) + '\0';
  Offer("list1a.rdf", utf16);
  // The blank after the first key makes that one record unreadable, so only the fifth's record is
  // taken in and the unread one is counted in the second box.
  Offer("list10a.rdf", "20073008:00 *%*shm11blank*%*05073008:00*%*shm11fifth*%*\r\n");
  Open();
  form->mnuImRec->trigger();
  ImpRec& dialog = form->ImportDialog();
  Browse(dialog, outside.path());
  Click(dialog.btn[0]);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "The records of \"Monday\" could not be taken from " + outside.path() +
                               "!\nThose lists are as they were.");
  EXPECT_EQ(boxes[1].text,
            "Some records could not be read and were not taken in:\n1 record of list10a.rdf (\"Each month\")");
  EXPECT_EQ(Keys(1), (QStringList{"07:3008:00", "09:0009:30"}));
  // Monday keeps its own records with the marks they had on loading.
  EXPECT_EQ(Marks(1), (QList<int>{4, 4}));
  EXPECT_EQ(Keys(10), QStringList{"05073008:00"});
  ExpectHandedBack(dialog);
}

}  // namespace
