#include "common/EscKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace common {
namespace {

// Watches the whole program: a key goes first to the control with the focus and then on to its
// parents while none of them takes it, so only a press that nothing took arrives at the window itself.
class EscFilter : public QObject {
 public:
  EscFilter(QWidget* window, std::function<void()> act) : QObject(window), window_(window), act_(std::move(act)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // A key from the window system passes the native window before it reaches any widget.
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!widget || key->isAutoRepeat()) return false;
    if (type == QEvent::KeyPress) {
      pressSeen_ = widget == window_ && key->key() == Qt::Key_Escape;
      return false;
    }
    if (key->key() != Qt::Key_Escape) return false;
    const bool mine = pressSeen_ && widget->window() == window_;
    pressSeen_ = false;
    if (!mine) return false;
    // The act may close the window and take this filter with it.
    const std::function<void()> act = act_ ? act_ : [window = window_] { window->close(); };
    act();
    return true;
  }

 private:
  QWidget* window_;
  std::function<void()> act_;
  bool pressSeen_ = false;
};

}  // namespace

void BindEscClose(QWidget* window, std::function<void()> act) { new EscFilter(window, std::move(act)); }

}  // namespace common
