// The folder chooser both exchange dialogs use; tests put their own chooser in its place.
#include "editor/FolderBrowse.h"

#include <QFileDialog>

namespace editor {
namespace {

FolderChooser& Chooser() {
  static FolderChooser chooser;
  return chooser;
}

}  // namespace

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
  if (Chooser()) return Chooser()(owner, title, startFolder);
  return QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
}

void SetFolderChooser(FolderChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace editor
