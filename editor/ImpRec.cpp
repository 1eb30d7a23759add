// The import dialog: takes the exchange files of a folder into the Editor's lists as Base or Annex.
#include "editor/ImpRec.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/MdlGetSys.h"
#include "editor/Exchange.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/twipsplace.h"
#include "records/ListFile.h"

namespace {

// An information box with no title, for notices that need no answer.
void Notice(const QString& text) {
  platform::MsgBox(text, std::nullopt, QMessageBox::Ok, QMessageBox::Information);
}

const QString kNoRecords = QStringLiteral("The selected folder does not contain records! ");

// Why files read in the chosen folder could not be copied into the program folder, as a line.
QString CopyRefusal(const records::ImportPlan& plan, const records::ImportCopyResult& copy) {
  bool notCopied = false;
  // Only kinds the plan could read whose copy then failed count here; kinds that failed at
  // planning are not blamed on the program folder.
  for (int kind = 0; kind < records::kKindCount; ++kind) notCopied |= copy.failed[kind] && !plan.failed[kind];
  if (!notCopied) return {};
  const QString intro = QStringLiteral("They could not be copied into the program folder: ");
  // A refused lock file is the only reason given when there is one; otherwise the program folder's
  // exchange files are checked, and with no refusal found no reason line is added.
  if (!copy.lockRefusal.isEmpty())
    return intro + "the lock file\n" + records::ListsLockPath(platform::ProgramFolder()) + "\ncould not be used: " +
           copy.lockRefusal + ".\n";
  const QStringList refusals =
      records::ListFileRefusals(platform::ProgramFolder(), {records::ListVariant::Exchange});
  return refusals.isEmpty() ? QString() : intro + "\n" + refusals.join('\n') + "\n";
}

// Tells what the import did not take in; nothing when it took everything.
void ReportImport(const QString& folder, const records::KindSet& missing, const records::ImportPlan& plan,
                  const records::ImportCopyResult& copy, const records::LoadResult& merged) {
  records::KindSet notTaken{};
  // A kind is not taken when its file was gone at Import, its copy failed or it could not be read
  // at planning.
  for (int kind = 0; kind < records::kKindCount; ++kind)
    notTaken[kind] = missing[kind] || copy.failed[kind] || plan.unreadable[kind];
  if (editor::AnyKind(notTaken))
    platform::MsgBox("The records of " + editor::KindList(notTaken) + " could not be taken from " + folder + "!\n" +
                         CopyRefusal(plan, copy) + "Those lists are as they were.",
                     QStringLiteral("Info"), QMessageBox::Ok, QMessageBox::Critical);
  if (merged.AnyUnreadable())
    Notice("A copied record list could not be read; its records were not taken in and that list is as it was.");
  std::array<int, records::kKindCount> unread{};
  // Records rejected at planning are told only for kinds whose file was copied; the other kinds
  // are already named as not taken.
  for (int kind = 0; kind < records::kKindCount; ++kind) unread[kind] = copy.copied[kind] ? plan.rejected[kind] : 0;
  if (const QString list = editor::UnreadRecordsList(unread, records::ListVariant::Exchange); !list.isEmpty())
    Notice("Some records could not be read and were not taken in:\n" + list);
  if (merged.AnyRefused() && !plan.AnyRefused())  // what the user already agreed to is not told again
    Notice("A record list would hold more than 1000 records; the records beyond them were not taken in.");
}

}  // namespace

// lastExport gives the folder the chooser opens in; underLists, when set, decides when the copy
// runs, and without it the copy runs at once.
ImpRec::ImpRec(QWidget* mainWindow, records::RecordStore& store, std::function<QString()> lastExport,
               UnderLists underLists)
    : ExchangeDialog(mainWindow, "Import Records", 7005, 4905),
      store_(store),
      lastExport_(std::move(lastExport)),
      underLists_(std::move(underLists)) {
  btn[0]->setText("Import");
  // Hidden except while an import waits for its copy.
  waitNote_ = new QLabel("Waiting for another Editor's save to end...", this);
  waitNote_->setWordWrap(true);
  platform::Place(waitNote_, 240, 4005, 3045, 420);
  waitNote_->hide();
  for (QCheckBox* box : Check) connect(box, &QCheckBox::toggled, this, &ImpRec::Check_Click);
  connect(btnBrowse, &QPushButton::clicked, this, &ImpRec::btnBrowse_Click);
  for (int i = 0; i < 2; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
}

void ImpRec::showEvent(QShowEvent* event) {
  ExchangeDialog::showEvent(event);
  // Each opening starts with every box unticked and disabled and Import off; the folder row was
  // cleared at the last close.
  ResetBoxes();
  common::SetTopmost(this);
}

void ImpRec::ResetBoxes() {
  for (QCheckBox* box : Check) {
    box->setChecked(false);
    box->setEnabled(false);
  }
  btn[0]->setEnabled(false);
}

// "Import" needs a ticked kind and a folder to take it from.
void ImpRec::Check_Click() { btn[0]->setEnabled(TickedCount() != 0 && !txtFolder->text().isEmpty()); }

void ImpRec::ShowFolderKinds(const records::KindSet& present) {
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    // Each kind found is ticked and enabled, each other unticked and disabled, so only kinds the
    // folder holds can be chosen.
    Check[kind]->setChecked(present[kind]);
    Check[kind]->setEnabled(present[kind]);
  }
  Check_Click();
}

void ImpRec::btnBrowse_Click() {
  const auto path = PickFolder(editor::ImportStartFolder(lastExport_ ? lastExport_() : QString()));
  if (!path) return;
  txtFolder->setText(*path);
  // The program folder is refused after it was written into the row, so the row is cleared again
  // and Check_Click turns Import off; the boxes keep their earlier state.
  if (editor::IsProgramFolder(*path)) {
    Notice("Please don't select the program folder: " + *path + "!");
    txtFolder->clear();
    Check_Click();
    return;
  }
  const records::KindSet present = editor::ExchangeKindsIn(*path);
  // A folder without exchange files is cleared, and ShowFolderKinds below then unticks and
  // disables every box.
  if (!editor::AnyKind(present)) {
    Notice(kNoRecords);
    txtFolder->clear();
  }
  ShowFolderKinds(present);
}

void ImpRec::btn_Click(int index) {
  if (index == 0) Import();
  if (index == 1) CloseDialog();
}

void ImpRec::Import() {
  const QString folder = txtFolder->text();
  const records::KindSet ticked = Ticked();
  // The folder is read again here rather than trusting the boxes set at Browse.
  const records::KindSet present = folder.isEmpty() ? records::KindSet{} : editor::ExchangeKindsIn(folder);
  records::KindSet wanted{};
  for (int kind = 0; kind < records::kKindCount; ++kind) wanted[kind] = ticked[kind] && present[kind];
  // The files may have gone since "Browse": then nothing is taken in and no list is emptied.
  if (!editor::AnyKind(wanted)) {
    Notice(kNoRecords);
    txtFolder->clear();
    ResetBoxes();
    return;
  }

  // Everything the import would leave out is said before anything changes; the dialog stays open
  // when the user does not agree, so kinds can be unticked.
  const records::ImportPlan plan = store_.PlanImport(folder, wanted);
  if (const QString leftOut = editor::LeftOutRecords(plan); !leftOut.isEmpty()) {
    // When the plan takes nothing there is nothing to agree to: the notice says what would be left
    // out and the dialog stays open.
    if (!plan.AnyTaken()) {
      records::KindSet unread{};
      for (int kind = 0; kind < records::kKindCount; ++kind) unread[kind] = plan.unreadable[kind] || plan.failed[kind];
      Notice("This import would take in no record:\n" + leftOut +
             (editor::AnyKind(unread) ? "\nThe records of " + editor::KindList(unread) + " could not be read." : "") +
             "\nThe lists stay as they are.");
      return;
    }
    if (platform::MsgBox("This import would leave records out:\n" + leftOut + "\nImport the others anyway?",
                         std::nullopt, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
      return;
  }

  // The copy waits for another Editor's save to end; the dialog stays as it is meanwhile, and a
  // "Cansel" pressed then means the copy is not made.
  const int asked = ++importsAsked_;
  ShowWaiting(true);
  // Folder, ticks, found kinds and plan are captured by value, as the copy may run after this
  // method has returned.
  auto copyIn = [this, asked, folder, ticked, present, plan] {
    if (asked != importsAsked_) return;
    ShowWaiting(false);
    const records::ImportCopyResult copy = store_.CopyExchangeFiles(plan);
    // A busy lock leaves the dialog open with its ticks, so Import can be pressed again.
    if (copy.listsBusy) {
      Notice("The records could not be imported now: another Editor is using the record lists of this program "
             "folder (it holds their lock file\n" + records::ListsLockPath(platform::ProgramFolder()) +
             ").\nNothing was imported and the lists are as they were; press \"Import\" again in a moment.");
      return;
    }
    // The LoadResult of TTeesstt on the copied kinds feeds ReportImport's notices about unreadable
    // lists and refused records.
    const records::LoadResult merged = store_.TTeesstt(copy.copied);

    records::KindSet missing{};
    // Kinds ticked whose file was gone at Import are reported as not taken.
    for (int kind = 0; kind < records::kKindCount; ++kind) missing[kind] = ticked[kind] && !present[kind];
    ReportImport(folder, missing, plan, copy, merged);
    CloseDialog();
  };
  if (underLists_)
    underLists_(std::move(copyIn));
  else
    copyIn();
}

void ImpRec::ShowWaiting(bool waiting) {
  // While waiting only Cansel stays usable; afterwards Check_Click decides again whether Import is
  // enabled.
  waitNote_->setVisible(waiting);
  btnBrowse->setEnabled(!waiting);
  Frame1->setEnabled(!waiting);
  if (waiting)
    btn[0]->setEnabled(false);
  else
    Check_Click();
}

void ImpRec::CloseDialog() {
  // Raising the count drops a copy still waiting, and the note is hidden for the next opening.
  ++importsAsked_;
  ShowWaiting(false);
  txtFolder->clear();
  HandBackMainWindow();
}
