// The folder chooser both exchange dialogs use; tests put their own chooser in its place.
#include "editor/FolderBrowse.h"

#include <QFileDialog>
#include <QLineEdit>

namespace editor {
namespace {

FolderChooser& Chooser() {
  static FolderChooser chooser;
  return chooser;
}

// As a path is typed into its name box, the chooser selects in its view each folder the path names
// so far, and when the box has lost the keyboard (to the completion list, say) writes that selection
// back into it: a folder typed in full became a list of quoted names, and Return or Choose took the
// folder the view showed. The view no longer follows the typing, so what the box names is chosen.
void KeepTyping(QFileDialog& chooser) {
  QLineEdit* nameBox = chooser.findChild<QLineEdit*>("fileNameEdit");
  if (nameBox && chooser.metaObject()->indexOfSlot("_q_autoCompleteFileName(QString)") >= 0)
    QObject::disconnect(nameBox, SIGNAL(textChanged(QString)), &chooser, SLOT(_q_autoCompleteFileName(QString)));
}

}  // namespace

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
  if (Chooser()) return Chooser()(owner, title, startFolder);
  QFileDialog chooser(owner, title, startFolder);
  chooser.setFileMode(QFileDialog::Directory);
  // Only our own chooser can be kept from rewriting what was typed.
  chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  KeepTyping(chooser);
  return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
}

void SetFolderChooser(FolderChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace editor
