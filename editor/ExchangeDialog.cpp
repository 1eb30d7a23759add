// What the export and import dialogs share: the folder row, the twelve kind boxes, the two buttons
// and the way they hand the main window back.
#include "editor/ExchangeDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/EnterKey.h"
#include "common/MdlGetSys.h"
#include "editor/Exchange.h"
#include "editor/FolderBrowse.h"
#include "platform/msgbox.h"
#include "platform/twipsplace.h"
#include "platform/units.h"
#include "platform/windowframe.h"

namespace editor {
using platform::Place;

// Sizes are in twips, turned into pixels by platform::TwipsToPixels and platform::Place; the
// subclasses add their own rows and connect the buttons' clicks.
ExchangeDialog::ExchangeDialog(QWidget* mainWindow, const QString& caption, int widthTwips, int heightTwips)
    : QDialog(nullptr), mainWindow_(mainWindow) {
  // No parent: the main window is disabled while the dialog is open, and a child window would be
  // disabled with it.
  setWindowTitle(caption);
  platform::SetFrame(this, {.controlBox = false, .dialog = true});
  setFixedSize(platform::TwipsToPixels(widthTwips), platform::TwipsToPixels(heightTwips));
  // Every row is placed upward from the button row at bottom: for the export dialog's 4875 twips,
  // bottom is 3975, so Browse sits at 615 and the kind frame at 1155.
  const int bottom = heightTwips - 900;

  btnBrowse = new QPushButton("Browse", this);
  btnBrowse->setStyleSheet("background: white;");
  Place(btnBrowse, 240, bottom - 3360, 1200, 375);
  txtFolder = new QLabel(this);
  txtFolder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = txtFolder->font();
  bold.setBold(true);
  txtFolder->setFont(bold);
  Place(txtFolder, 1560, bottom - 3330, widthTwips - 1920, 315);

  Frame1 = new QGroupBox("Kind of records", this);
  Place(Frame1, 240, bottom - 2820, widthTwips - 600, 2640);
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    Check[kind] = new QCheckBox(ExchangeKindName(kind), Frame1);
    // Every box starts disabled; each dialog enables only the kinds it can offer.
    Check[kind]->setEnabled(false);
    // Three columns of four, filled down each column: kind 5 goes to column 1, row 1, at 2220 by
    // 840 twips inside the frame.
    Place(Check[kind], 120 + (kind / 4) * 2100, 300 + (kind % 4) * 540, 2040, 300);
  }

  for (int i = 0; i < 2; ++i) {
    btn[i] = new QPushButton(this);
    // No button becomes a default that Enter would press on its own; Enter is left to
    // common::EnterPressesButtons.
    btn[i]->setAutoDefault(false);
    // The action button sits at width minus 3600 and Cansel 1680 twips to its right.
    Place(btn[i], widthTwips - 3600 + i * 1680, bottom, 1500, 420);
  }
  btn[0]->setEnabled(false);
  btn[1]->setText("Cansel");
  common::EnterPressesButtons(this);
}

records::KindSet ExchangeDialog::Ticked() const {
  records::KindSet ticked{};
  // A box that is disabled but still ticked counts as ticked.
  for (int kind = 0; kind < records::kKindCount; ++kind) ticked[kind] = Check[kind]->isChecked();
  return ticked;
}

int ExchangeDialog::TickedCount() const {
  int count = 0;
  for (const QCheckBox* box : Check) count += box->isChecked() ? 1 : 0;
  return count;
}

std::optional<QString> ExchangeDialog::PickFolder(const QString& startFolder) {
  const QString path = BrowseForFolder(this, "Please select a folder.", startFolder);
  // An empty path is the user's cancel; a path that is no directory when checked is refused, so a
  // returned path named a folder at this call.
  if (path.isEmpty()) {
    platform::MsgBox("The Cancel button was pressed.", std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
    return std::nullopt;
  }
  if (!QFileInfo(path).isDir()) {
    platform::MsgBox(" Please select another folder ", QStringLiteral("Info"), QMessageBox::Ok, QMessageBox::Critical);
    return std::nullopt;
  }
  return path;
}

// The dialog is only hidden, not deleted, so the same object serves the next opening.
void ExchangeDialog::HandBackMainWindow() {
  mainWindow_->setEnabled(true);
  hide();
  common::SetTopmost(mainWindow_);
}

void ExchangeDialog::closeEvent(QCloseEvent* event) {
  // The subclass's closing steps reset its state and hand the main window back before the close is
  // accepted.
  CloseDialog();
  event->accept();
}

}  // namespace editor
