#include "common/EscKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace common {
namespace {

// Watches the whole program, so the form sees the key whichever of its controls has the focus.
class EscCloseFilter : public QObject {
 public:
  explicit EscCloseFilter(QWidget* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool here = widget && widget->window() == form_;
    if (type == QEvent::KeyPress) {
      pressedHere_ = here && key->key() == Qt::Key_Escape;
      return false;
    }
    if (!here || key->key() != Qt::Key_Escape || !pressedHere_) return false;
    pressedHere_ = false;
    form_->close();
    return true;
  }

 private:
  QWidget* form_;
  bool pressedHere_ = false;
};

}  // namespace

void BindEscClose(QWidget* form) { new EscCloseFilter(form); }

}  // namespace common
