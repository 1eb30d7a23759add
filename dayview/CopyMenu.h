// The copy menu of the two message boxes of a main window: "Copy Selected" and "Copy All".
#pragma once
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <array>

namespace common { class MessageText; }

class CopyMenu : public QObject {
  Q_OBJECT
 public:
  // box0 and box1 are the host's Text(0) and Text(1); a right button down on either opens the menu.
  CopyMenu(common::MessageText* box0, common::MessageText* box1, QWidget* owner);

  QMenu* mfile;
  QAction* mcopy;
  QAction* mcopyall;
  int CopySource = 0;
  bool CopyWhole = false;

  // The right button went down on box `index` at `globalPos`.
  void OpenOn(int index, const QPoint& globalPos);
  // Puts the whole text or the selection of the box CopySource names on the clipboard.
  void pCopy();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateItems();
  std::array<common::MessageText*, 2> boxes_;
};
