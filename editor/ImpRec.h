// The import dialog: takes the exchange files of a folder into the Editor's lists as Base or Annex.
#pragma once
#include <functional>

#include "editor/ExchangeDialog.h"
#include "records/RecordStore.h"

class ImpRec : public editor::ExchangeDialog {
  Q_OBJECT

 public:
  // The mode is the store's ImportAsAnnex, set by the menu before the dialog opens. lastExport
  // names the folder the last export of this session created, if any.
  ImpRec(QWidget* mainWindow, records::RecordStore& store, std::function<QString()> lastExport = {});

  void btnBrowse_Click();
  void btn_Click(int index);
  void Check_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void CloseDialog() override;

 private:
  void Import();
  void ShowFolderKinds(const records::KindSet& present);
  void ResetBoxes();
  records::RecordStore& store_;
  std::function<QString()> lastExport_;
};
