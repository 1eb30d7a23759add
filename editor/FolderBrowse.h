// The folder chooser both exchange dialogs use; tests put their own chooser in its place.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace editor {

// The full path of the folder the user chose, or "" when the user cancelled.
QString BrowseForFolder(QWidget* owner, const QString& title);

using FolderChooser = std::function<QString(QWidget* owner, const QString& title)>;
// An empty function restores the real chooser.
void SetFolderChooser(FolderChooser chooser);

}  // namespace editor
