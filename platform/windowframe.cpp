#include "platform/windowframe.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Qt has no flag for the taskbar state; it keeps what a window carries when it maps it, while the
// window manager drops the state each time the window is hidden. So the state goes on again on
// every show, after the native window exists and before it is mapped.
class SkipTaskbar : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Mark(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  static void Mark(QWidget* form) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !form->isWindow()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(form->winId()), Atom(c, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
  }
};

// QWidget::destroy is protected; its member pointer, taken through a subclass, is not.
struct NativeWindow : QWidget {
  static void Drop(QWidget* form) { (form->*&NativeWindow::destroy)(true, true); }
};

// Whether the window manager has framed the window: it then gives the frame's extents.
bool Framed(QWidget* form) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return true;
  xcb_connection_t* c = x11->connection();
  const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(form->winId()), Atom(c, "_NET_FRAME_EXTENTS"),
                                       XCB_ATOM_CARDINAL, 0, 4);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  const bool framed = reply && reply->value_len == 4;
  std::free(reply);
  return framed;
}

// Whether Qt knows the frame of a window on screen: the window manager has framed it and Qt has
// heard of it. Until then a move would count the frame as nothing.
bool FrameKnown(QWidget* form) {
  return form->windowFlags().testFlag(Qt::FramelessWindowHint) ||
         (Framed(form) && form->frameGeometry().topLeft() != form->geometry().topLeft());
}

// A place waiting for the window manager to frame its window; without one, the window is moved
// after two seconds as it stands.
class PendingPlace : public QObject {
 public:
  static constexpr const char* kName = "pendingPlace";

  PendingPlace(QWidget* form, const QPoint& place) : QObject(form), form_(form), place_(place) {
    setObjectName(kName);
    auto* timer = new QTimer(this);
    QObject::connect(timer, &QTimer::timeout, this, [this] { Tick(); });
    timer->start(20);
  }

 private:
  void Tick() {
    if (form_->isVisible() && !FrameKnown(form_) && ++ticks_ < 100) return;
    QWidget* form = form_;
    const QPoint place = place_;
    deleteLater();
    setObjectName(QString());
    if (!form->isVisible() || FrameKnown(form)) PlaceFrame(form, place);
    else form->move(place);
  }

  QWidget* form_;
  QPoint place_;
  int ticks_ = 0;
};

}  // namespace

Qt::WindowFlags FrameFlags(const FormFrame& frame) {
  Qt::WindowFlags flags = frame.showInTaskbar ? (frame.dialog ? Qt::Dialog : Qt::Window) : Qt::Tool;
  if (frame.topMost) flags |= Qt::WindowStaysOnTopHint;
  if (frame.border == FormFrame::Border::None) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!frame.controlBox) return flags;
  flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (frame.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

void SetFrame(QWidget* form, const FormFrame& frame) {
  form->setWindowFlags(FrameFlags(frame));
  if (!frame.showInTaskbar && QGuiApplication::platformName() == "xcb")
    form->installEventFilter(new SkipTaskbar(form));
}

// Qt places a window by its frame while the window has no native window yet: the window manager is
// then told to put the frame on the place. Later QWidget::move counts with the frame's size as Qt
// last knew it: right for a framed window on screen, nothing for a window shown a moment ago and
// not framed yet, and a stale size for a hidden window, whose frame the window manager took away.
// So a hidden window gives up its native window and is placed as a new one (its next show makes a
// fresh one), and a window not framed yet is moved once it is.
void PlaceFrame(QWidget* form, const QPoint& place) {
  const bool x11 = QGuiApplication::platformName() == "xcb";
  if (auto* pending = form->findChild<QObject*>(PendingPlace::kName, Qt::FindDirectChildrenOnly)) delete pending;
  if (!x11 || !form->isWindow() || !form->testAttribute(Qt::WA_WState_Created)) {
    form->move(place);
  } else if (!form->isVisible()) {
    NativeWindow::Drop(form);
    form->move(place);
  } else if (FrameKnown(form)) {
    if (form->pos() != place) form->move(place);
  } else {
    new PendingPlace(form, place);
  }
}

}  // namespace platform
