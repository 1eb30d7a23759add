#include "common/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "common/Help.h"

namespace common {
namespace {

// Watches the whole program but answers only for keys released inside its own form, each release once.
class HelpKeyFilter : public QObject {
 public:
  explicit HelpKeyFilter(QWidget* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::KeyRelease || !receiver->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_F1 || key->isAutoRepeat()) return false;
    if (static_cast<QWidget*>(receiver)->window() != form_) return false;
    ShowHelp();
    return true;
  }

 private:
  QWidget* form_;
};

}  // namespace

void BindHelpKey(QWidget* form) { new HelpKeyFilter(form); }

}  // namespace common
