/*
 * One filter, owned by the form, watches each push button the form holds when EnterPressesButtons
 * runs; a button added later is not watched.
 */
#include "common/EnterKey.h"

#include <QKeyEvent>
#include <QPushButton>

namespace common {
namespace {

class EnterPressFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    button->click();
    // Taken here, the key reaches neither the button itself nor a dialog's default button.
    return true;
  }
};

}  // namespace

void EnterPressesButtons(QWidget* form) {
  auto* filter = new EnterPressFilter(form);
  for (QPushButton* button : form->findChildren<QPushButton*>()) button->installEventFilter(filter);
}

}  // namespace common
