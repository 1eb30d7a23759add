/*
 * Watches the application's X events for a form's window being mapped or its _NET_FRAME_EXTENTS
 * property taking a new value, and calls back on the next turn of the event loop. WhenFrameTold
 * makes one FrameNotice per call, a child of the form so it goes with it; under any platform but
 * xcb nothing is installed.
 */
#include "platform/framenotice.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

xcb_atom_t ExtentsAtom(xcb_connection_t* c) {
  static const char name[] = "_NET_FRAME_EXTENTS";
  // Blocks on a round trip to the server; with only_if_exists 0 the atom is made when missing, and
  // a failed reply gives XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

class FrameNotice : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameNotice(QWidget* form, std::function<void()> told, xcb_atom_t extents)
      : QObject(form), form_(form), told_(std::move(told)), extents_(extents) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~FrameNotice() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // The native window exists only once WA_WState_Created is set; before that internalWinId would
    // not name it. Every event goes on to Qt, as the filter always returns false.
    if (type != "xcb_generic_event_t" || !form_ || !form_->testAttribute(Qt::WA_WState_Created)) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = static_cast<xcb_window_t>(form_->internalWinId());
    // The top bit marks an event sent by another client rather than by the server; masking it lets
    // a sent notify count too.
    const uint8_t kind = event->response_type & 0x7f;
    bool told = false;
    if (kind == XCB_MAP_NOTIFY) {
      told = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window;
    } else if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      told = notify->window == window && notify->atom == extents_ && notify->state == XCB_PROPERTY_NEW_VALUE;
    }
    // A frame told while the window is hidden is only the window manager's estimate again.
    if (told && form_->isVisible())
      QTimer::singleShot(0, this, [this] {
        if (form_ && form_->isVisible()) told_();
      });
    return false;
  }

 private:
  QPointer<QWidget> form_;
  std::function<void()> told_;
  xcb_atom_t extents_;
};

}  // namespace

void WhenFrameTold(QWidget* form, std::function<void()> told) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || QGuiApplication::platformName() != "xcb") return;
  new FrameNotice(form, std::move(told), ExtentsAtom(x11->connection()));
}

}  // namespace platform
