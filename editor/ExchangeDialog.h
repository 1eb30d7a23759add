// What the export and import dialogs share: the folder row, the twelve kind boxes, the two buttons
// and the way they hand the main window back.
#pragma once
#include <QDialog>
#include <array>
#include <optional>

#include "records/RecordStore.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace editor {

class ExchangeDialog : public QDialog {
  Q_OBJECT

 public:
  // mainWindow is disabled while the dialog is open; the dialog enables it again when it closes.
  ExchangeDialog(QWidget* mainWindow, const QString& caption, int widthTwips, int heightTwips);

  records::KindSet Ticked() const;
  int TickedCount() const;

  QPushButton* btnBrowse;
  QLabel* txtFolder;
  QGroupBox* Frame1;
  std::array<QCheckBox*, records::kKindCount> Check;
  std::array<QPushButton*, 2> btn;  // 0 the dialog's action, 1 "Cansel"

 protected:
  // The folder chooser, opened in startFolder, with the dialogs' messages; nothing when the user
  // cancelled or the choice is no folder.
  std::optional<QString> PickFolder(const QString& startFolder = {});
  // The closing steps of each dialog; they end with HandBackMainWindow.
  virtual void CloseDialog() = 0;
  // The main window enabled and kept above other windows, the dialog hidden (kept for next time).
  void HandBackMainWindow();

  // The dialog has no close box: a close from the window system counts as "Cansel", and Esc does
  // nothing, so the main window is never left disabled.
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

  QWidget* mainWindow_;
};

}  // namespace editor
