#include "platform/windowframe.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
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

// Qt places a window by its frame while it knows the frame's size, on screen, and while the window
// has no native window yet (the window manager is then told to put the frame on the place). A
// hidden window has lost its frame to the window manager, but Qt still counts with it and would
// put the client area on the place; so such a window gives up its native window and is placed as
// a new one. Its next show makes a fresh one.
void PlaceFrame(QWidget* form, const QPoint& place) {
  if (form->isWindow() && form->testAttribute(Qt::WA_WState_Created) && !form->isVisible() &&
      QGuiApplication::platformName() == "xcb")
    NativeWindow::Drop(form);
  form->move(place);
}

}  // namespace platform
