#include "platform/activate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace platform {
namespace {

class ActivateWatch : public QObject {
 public:
  ActivateWatch(QWidget* form, std::function<void()> onActivate, FirstActivation first)
      : QObject(form), form_(form), onActivate_(std::move(onActivate)), first_(first) {
    form->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivateWatch::FocusChanged);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      freshlyShown_ = true;
      if (first_ == FirstActivation::UnlessUsedFirst && form_->windowHandle())
        form_->windowHandle()->installEventFilter(this);  // the presses on any of its controls
    } else if (e->type() == QEvent::MouseButtonPress && first_ == FirstActivation::UnlessUsedFirst) {
      freshlyShown_ = false;
    }
    return false;
  }

 private:
  void FocusChanged(QWindow* now) {
    QWindow* before = previous_;
    previous_ = now;
    if (!now || !form_ || form_->windowHandle() != now) return;
    // A pop-up menu of the form is no other window: closing it gives no Activate, as on Windows.
    if (freshlyShown_ || (before && before->type() != Qt::Popup)) {
      freshlyShown_ = false;
      onActivate_();
    }
  }

  QPointer<QWidget> form_;
  std::function<void()> onActivate_;
  FirstActivation first_;
  QPointer<QWindow> previous_;
  bool freshlyShown_ = false;
};

}  // namespace

void OnActivate(QWidget* form, std::function<void()> onActivate, FirstActivation first) {
  new ActivateWatch(form, std::move(onActivate), first);
}

}  // namespace platform
