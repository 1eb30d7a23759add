// The import dialog: takes the exchange files of a folder into the Editor's lists as Base or Annex.
#pragma once
#include <functional>

#include "editor/ExchangeDialog.h"
#include "records/RecordStore.h"

class ImpRec : public editor::ExchangeDialog {
  Q_OBJECT

 public:
  // The mode is the store's ImportAsAnnex, set by the menu before the dialog opens. lastExport
  // names the folder the last export of this session created, if any. underLists runs the copy
  // once the lists' lock is there, without holding the window up meanwhile (none: at once).
  using UnderLists = std::function<void(std::function<void()>)>;
  ImpRec(QWidget* mainWindow, records::RecordStore& store, std::function<QString()> lastExport = {},
         UnderLists underLists = {});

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
  void ShowWaiting(bool waiting);
  records::RecordStore& store_;
  std::function<QString()> lastExport_;
  UnderLists underLists_;
  QLabel* waitNote_;
  int importsAsked_ = 0;  // a copy waiting for the lists runs only while it is the last one asked
};
