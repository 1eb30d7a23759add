// The export dialog: copies the snapshots of the ticked kinds into a new folder the user names.
#pragma once
#include "editor/ExchangeDialog.h"
#include "records/RecordStore.h"

class QLineEdit;

class ExpRec : public editor::ExchangeDialog {
  Q_OBJECT

 public:
  ExpRec(QWidget* mainWindow, const records::RecordStore& store);

  void CountSelectedKinds();
  void UpdateExportButton();
  void btnBrowse_Click();
  void btn_Click(int index);

  QLabel* Label1;
  QLineEdit* Text1;
  int SelectedCount = 0;
  QString LastExport;  // the folder the last export of this session created

 protected:
  void showEvent(QShowEvent* event) override;
  void CloseDialog() override;

 private:
  void Export();
  void SetFolder(const QString& path);
  const records::RecordStore& store_;
};
