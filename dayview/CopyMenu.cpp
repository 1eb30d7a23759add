// The message boxes' copy menu, shared by Tavrino's Actions window and Notebook's main window.
#include "dayview/CopyMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "common/MessageText.h"

// Takes over the boxes' right click: their own context menus are turned off, and presses on their
// viewports come to eventFilter.
CopyMenu::CopyMenu(common::MessageText* box0, common::MessageText* box1, QWidget* owner) : QObject(owner), boxes_{box0, box1} {
  mfile = new QMenu("file", owner);
  mcopy = mfile->addAction("Copy Selected");
  mcopyall = mfile->addAction("Copy All");
  // The items' enabled state is refreshed on every showing as well as in OpenOn.
  connect(mfile, &QMenu::aboutToShow, this, &CopyMenu::UpdateItems);
  connect(mcopy, &QAction::triggered, this, [this] {
    CopyWhole = false;
    pCopy();
  });
  connect(mcopyall, &QAction::triggered, this, [this] {
    CopyWhole = true;
    pCopy();
  });
  for (common::MessageText* box : boxes_) {
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->viewport()->installEventFilter(this);
  }
}

void CopyMenu::OpenOn(int index, const QPoint& globalPos) {
  // Set before the menu shows, so UpdateItems and a later pCopy act on the box that was clicked.
  CopySource = index;
  common::MessageText* box = boxes_[index];
  box->setEnabled(false);
  box->setEnabled(true);
  box->setFocus();
  UpdateItems();
  mfile->popup(globalPos);
}

void CopyMenu::UpdateItems() {
  const common::MessageText* box = boxes_[CopySource];
  mcopy->setEnabled(box->textCursor().hasSelection());
  mcopyall->setEnabled(!box->document()->isEmpty());
}

void CopyMenu::pCopy() {
  common::MessageText* box = boxes_[CopySource];
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  if (CopyWhole) {
    clipboard->setText(box->toPlainText());
    QTextCursor start = box->textCursor();
    // With the default move mode this also drops any selection, leaving the cursor at the start.
    start.setPosition(0);
    box->setTextCursor(start);
  } else {
    clipboard->setText(box->selectedText());
  }
}

bool CopyMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    for (int i = 0; i < 2; ++i)
      if (watched == boxes_[i]->viewport()) OpenOn(i, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  }
  // The press is never consumed, so it still reaches the box.
  return QObject::eventFilter(watched, event);
}
