// The export dialog: copies the snapshots of the ticked kinds into a new folder the user names.
#include "editor/ExpRec.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/MdlGetSys.h"
#include "editor/Exchange.h"
#include "platform/msgbox.h"
#include "platform/units.h"

using platform::TwipsToPixels;

// Every change to the name, a tick or the folder re-runs UpdateExportButton, so Export is enabled
// only while all three are filled.
ExpRec::ExpRec(QWidget* mainWindow, const records::RecordStore& store)
    : ExchangeDialog(mainWindow, "Export Records", 6975, 4875), store_(store) {
  Label1 = new QLabel("FolderName:", this);
  Label1->setGeometry(TwipsToPixels(240), TwipsToPixels(240), TwipsToPixels(1200), TwipsToPixels(315));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(TwipsToPixels(1560), TwipsToPixels(225), TwipsToPixels(5160), TwipsToPixels(345));
  btn[0]->setText("Export");

  connect(Text1, &QLineEdit::textChanged, this, &ExpRec::UpdateExportButton);
  for (QCheckBox* box : Check) connect(box, &QCheckBox::toggled, this, &ExpRec::UpdateExportButton);
  connect(btnBrowse, &QPushButton::clicked, this, &ExpRec::btnBrowse_Click);
  for (int i = 0; i < 2; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  // Starts SelectedCount from the boxes, all unticked at construction.
  CountSelectedKinds();
}

void ExpRec::CountSelectedKinds() { SelectedCount = TickedCount(); }

void ExpRec::UpdateExportButton() {
  CountSelectedKinds();
  // Both texts are trimmed, so a name of blanks leaves Export disabled; forbidden characters are
  // dealt with only when Export is pressed.
  btn[0]->setEnabled(SelectedCount != 0 && !Text1->text().trimmed().isEmpty() &&
                     !txtFolder->text().trimmed().isEmpty());
}

// Only kinds that hold records can be exported; the ticks stay as they are.
void ExpRec::showEvent(QShowEvent* event) {
  ExchangeDialog::showEvent(event);
  common::SetTopmost(this);
  // Counts are read at each show, so a kind that gained records since the last opening becomes
  // tickable.
  for (int kind = 0; kind < records::kKindCount; ++kind) Check[kind]->setEnabled(store_.KindCount(kind) > 0);
}

void ExpRec::SetFolder(const QString& path) {
  txtFolder->setText(path);
  UpdateExportButton();
}

void ExpRec::btnBrowse_Click() {
  // No start folder is given, so the chooser opens in the current folder.
  if (const auto path = PickFolder()) SetFolder(*path);
}

void ExpRec::btn_Click(int index) {
  if (index == 0) Export();
  if (index == 1) CloseDialog();
}

void ExpRec::Export() {
  // The cleaned name is written back so the user sees the name used: "a:b " becomes "a b", the
  // colon blanked and the trailing blank trimmed.
  const QString name = editor::CleanFolderName(Text1->text());
  Text1->setText(name);
  if (const QString refusal = editor::FolderNameRefusal(name); !refusal.isEmpty()) {
    platform::MsgBox(refusal, QStringLiteral("Info"), QMessageBox::Ok, QMessageBox::Warning);
    Text1->setFocus();
    return;
  }
  const QString target = editor::ExportTarget(txtFolder->text(), name);
  // The snapshots are taken at the click, from the store as it stands then.
  const editor::ExportResult result = editor::ExportLists(target, Ticked(), editor::SnapshotsOf(store_));
  switch (result.status) {
    case editor::ExportStatus::Done:
      // LastExport is set only for a whole export, so it names a folder this session made.
      LastExport = target;
      CloseDialog();
      return;
    case editor::ExportStatus::FolderExists:
      // The name field keeps the cleaned name, so the user can change it and press Export again.
      platform::MsgBox(editor::ExportFailureText(target, result), QStringLiteral("Folder Exists"), QMessageBox::Ok,
                       QMessageBox::Warning);
      return;
    case editor::ExportStatus::CreateFailed:
    case editor::ExportStatus::CopyFailed:
      // The dialog stays, so the user can pick another folder or leave with "Cansel".
      platform::MsgBox(editor::ExportFailureText(target, result), QStringLiteral("Info"), QMessageBox::Ok,
                       QMessageBox::Critical);
      return;
  }
}

void ExpRec::CloseDialog() {
  // Ticks, folder and name are cleared before hiding, and UpdateExportButton then disables Export,
  // so the next opening starts empty.
  for (QCheckBox* box : Check) box->setChecked(false);
  txtFolder->clear();
  Text1->clear();
  UpdateExportButton();
  HandBackMainWindow();
}
