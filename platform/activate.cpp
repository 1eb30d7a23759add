#include "platform/activate.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace platform {
namespace {

// A window manager passes the press on once it has focused the window: the press follows the focus
// within moments, even on a busy machine.
constexpr int kPressAfterFocusMs = 400;

class ActivateWatch : public QObject {
 public:
  ActivateWatch(QWidget* form, std::function<void()> onActivate, ActivationByPress byPress)
      : QObject(form), form_(form), onActivate_(std::move(onActivate)), byPress_(byPress) {
    form->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivateWatch::FocusChanged);
    if (byPress != ActivationByPress::Ignored) return;
    qApp->installEventFilter(this);  // the presses on any of its controls
    waitForPress_.setSingleShot(true);
    waitForPress_.setInterval(kPressAfterFocusMs);
    connect(&waitForPress_, &QTimer::timeout, this, [this] {
      if (form_ && form_->isVisible()) onActivate_();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched == form_) {
      freshlyShown_ = true;
    } else if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
               OnForm(watched)) {
      // The press that the focus came with, or the one that brings it.
      if (QGuiApplication::focusWindow() == form_->windowHandle()) waitForPress_.stop();
      else pressedUnfocused_ = true;
    }
    return false;
  }

 private:
  bool OnForm(QObject* watched) const {
    return form_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == form_;
  }

  void FocusChanged(QWindow* now) {
    QWindow* before = previous_;
    previous_ = now;
    if (!now) return;  // between two windows, or away to another program
    const bool pressed = std::exchange(pressedUnfocused_, false);
    if (!form_ || form_->windowHandle() != now) return;
    // A pop-up menu of the form is no other window: closing it gives no Activate, as on Windows.
    if (!freshlyShown_ && !(before && before->type() != Qt::Popup)) return;
    // A window of the program hid and the window manager handed its focus on to the form (Mutter and
    // KWin do): the user did not come to it.
    if (!freshlyShown_ && byPress_ == ActivationByPress::Ignored && !before->isVisible()) return;
    freshlyShown_ = false;
    if (byPress_ == ActivationByPress::Counts) onActivate_();
    else if (!pressed) waitForPress_.start();
  }

  QPointer<QWidget> form_;
  std::function<void()> onActivate_;
  ActivationByPress byPress_;
  QPointer<QWindow> previous_;
  bool freshlyShown_ = false;
  bool pressedUnfocused_ = false;  // pressed while another window had the focus
  QTimer waitForPress_;
};

}  // namespace

void OnActivate(QWidget* form, std::function<void()> onActivate, ActivationByPress byPress) {
  new ActivateWatch(form, std::move(onActivate), byPress);
}

}  // namespace platform
