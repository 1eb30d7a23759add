// The folder chooser both exchange dialogs use; tests put their own chooser in its place.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace editor {

// The full path of the folder the user chose, or "" when the user cancelled. The chooser opens in
// startFolder; with none, in the current folder.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder = {});

using FolderChooser = std::function<QString(QWidget* owner, const QString& title, const QString& startFolder)>;
// An empty function restores the real chooser.
void SetFolderChooser(FolderChooser chooser);

}  // namespace editor
