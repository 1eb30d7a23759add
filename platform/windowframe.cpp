#include "platform/windowframe.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QSize>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/units.h"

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

// A close from the window manager comes as a spontaneous event, the program's own close does not.
class CloseAndMinimiseRefuser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Close && event->spontaneous() && form->isVisible()) {
      event->ignore();
      return true;
    }
    // Seen once the owner's own change, which comes first when both went, has been taken in too.
    if (event->type() == QEvent::WindowStateChange && form->isMinimized())
      QTimer::singleShot(0, form, [form] {
        const QWidget* owner = form->parentWidget();
        if (form->isMinimized() && !(owner && owner->window()->isMinimized()))
          form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
      });
    return false;
  }
};

// The property as 32-bit numbers, empty when the window does not carry it.
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type,
                                uint32_t most) {
  const auto cookie = xcb_get_property(c, 0, window, Atom(c, name), type, 0, most);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  std::vector<uint32_t> values;
  if (reply && reply->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(v, v + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

// The frame that the window manager puts around the window, when it has told.
std::optional<QMargins> Extents(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<uint32_t> e = Cardinals(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
  if (e.size() != 4) return std::nullopt;
  const auto at = [&e](int i) { return static_cast<int>(e[i]); };
  return QMargins(at(0), at(2), at(1), at(3));  // told as left, right, top, bottom
}

xcb_window_t Root(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_NONE};
  std::free(reply);
  return root;
}

// A window manager that says what frame a window will get before the window is shown.
bool TellsFrameAhead(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const std::vector<uint32_t> supported = Cardinals(c, root, "_NET_SUPPORTED", XCB_ATOM_ATOM, 4096);
  return !Cardinals(c, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1).empty() &&
         std::find(supported.begin(), supported.end(), request) != supported.end();
}

// QWidget::create is protected; its member pointer, taken through a subclass, is not. It makes the
// window alone, where winId() would make every child of an owner a native window too.
struct NativeWindow : QWidget {
  static void Make(QWidget* form) { (form->*&NativeWindow::create)(0, true, true); }
};

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

// What a window manager answers before a window shows is an estimate, and not always the frame the
// window then gets (Mutter takes a window whose hints name no decorations for a frameless one, KWin
// answers before it has made the decoration): a form placed before it showed is placed again once
// the window manager tells the frame it gave, so that the frame stands where it was meant to.
class FrameCorrection : public QAbstractNativeEventFilter {
 public:
  static FrameCorrection& Of(xcb_connection_t* c) {
    static auto* correction = [c] {
      auto* made = new FrameCorrection(Atom(c, "_NET_FRAME_EXTENTS"));
      QCoreApplication::instance()->installNativeEventFilter(made);
      return made;
    }();
    return *correction;
  }
  // The form stands with its frame at `place` if its frame is `assumed` in from it.
  void Expect(QWidget* form, const QPoint& place, const QMargins& assumed) {
    pending_[static_cast<xcb_window_t>(form->internalWinId())] = {form, place, assumed, false};
  }
  void Drop(const QWidget* form) { pending_.erase(static_cast<xcb_window_t>(form->internalWinId())); }
  // The frame the form was placed by until the window manager tells the one it gave.
  std::optional<QMargins> Assumed(const QWidget* form) const {
    const auto at = pending_.find(static_cast<xcb_window_t>(form->internalWinId()));
    return at == pending_.end() ? std::nullopt : std::optional<QMargins>(at->second.assumed);
  }

  // The frame is told when the window maps (KWin has told it before, while it was hidden, and does
  // not tell an unchanged frame again) or later (Mutter).
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_MAP_NOTIFY) {
      Told(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
    } else if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (notify->atom == extents_ && notify->state == XCB_PROPERTY_NEW_VALUE) Told(notify->window);
    }
    return false;
  }

 private:
  void Told(xcb_window_t window) {
    const auto at = pending_.find(window);
    if (at == pending_.end()) return;
    const Pending pending = at->second;
    // Told while the window is hidden, the frame is only the window manager's estimate again.
    if (!pending.form || !pending.form->isVisible()) {
      if (!pending.form) pending_.erase(at);
      return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::optional<QMargins> told = x11 ? Extents(x11->connection(), window) : std::nullopt;
    if (!told) return;
    if (*told == pending.assumed) {
      // The frame may still come after a first notice that repeats the estimate (Mutter's); a
      // frame that stays as estimated for a while is the one it keeps.
      if (!at->second.settling) {
        at->second.settling = true;
        QTimer::singleShot(kSettleMs, pending.form, [this, window] { pending_.erase(window); });
      }
      return;
    }
    pending_.erase(at);
    pending.form->setGeometry(QRect(pending.place + QPoint(told->left(), told->top()), pending.form->size()));
  }

  static constexpr int kSettleMs = 5000;
  struct Pending {
    QPointer<QWidget> form;
    QPoint place;
    QMargins assumed;
    bool settling = false;
  };
  explicit FrameCorrection(xcb_atom_t extents) : extents_(extents) {}
  xcb_atom_t extents_;
  std::map<xcb_window_t, Pending> pending_;
};

// The frame around the client area of a made window. The window manager takes the frame away while
// a window is hidden and gives it back only once the window shows, so a window without one asks
// what it will get; a window with no window manager has no frame.
QMargins FrameMargins(QWidget* form, bool* estimated = nullptr) {
  xcb_connection_t* c = X11Connection();
  if (estimated) *estimated = false;
  if (!c || form->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  const auto window = static_cast<xcb_window_t>(form->internalWinId());
  // Until the window manager tells the frame it gave, the form is read as it was placed: its
  // estimates differ from one question to the next (KWin's, while it makes the decoration).
  if (const std::optional<QMargins> assumed = FrameCorrection::Of(c).Assumed(form)) {
    if (estimated) *estimated = true;
    return *assumed;
  }
  // A hidden window keeps the empty frame the window manager left it with.
  const std::optional<QMargins> known = Extents(c, window);
  if (known && !known->isNull() && form->isVisible()) return *known;
  if (estimated) *estimated = true;
  const xcb_window_t root = Root(c, window);
  if (root == XCB_NONE || !TellsFrameAhead(c, root)) return known.value_or(QMargins());
  xcb_delete_property(c, window, Atom(c, "_NET_FRAME_EXTENTS"));
  xcb_client_message_event_t ask{};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = window;
  ask.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  for (QDeadlineTimer answer(2000); !answer.hasExpired(); QThread::msleep(2))
    if (auto told = Extents(c, window)) return *told;
  return {};
}

// How far the client area stands in from the frame's top-left corner.
QPoint FrameOffset(QWidget* form) {
  const QMargins frame = FrameMargins(form);
  return {frame.left(), frame.top()};
}

// Made as a window placed by its client area, after its owner: an owned window tells the window
// manager its owner when it is made, so the owner comes first.
void MakeWindow(QWidget* form) {
  if (form->testAttribute(Qt::WA_WState_Created)) return;
  if (QWidget* owner = form->parentWidget(); owner && !owner->window()->testAttribute(Qt::WA_WState_Created))
    NativeWindow::Make(owner->window());
  form->setGeometry(form->geometry());
  NativeWindow::Make(form);
}

}  // namespace

Qt::WindowFlags FrameFlags(const FormFrame& frame) {
  Qt::WindowFlags flags = frame.showInTaskbar || frame.standsAlone ? (frame.dialog ? Qt::Dialog : Qt::Window) : Qt::Tool;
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

void RefuseCloseAndMinimise(QWidget* form) { form->installEventFilter(new CloseAndMinimiseRefuser(form)); }

// Qt places a window by its frame only before the window exists, and later counts with the frame
// as it last heard of it: nothing for a window not framed yet, a stale frame for a hidden one. So
// every form is placed by its client area, at the frame's offset that the window manager gives; the
// client area is what the window manager keeps where it is put, shown or hidden.
void PlaceForm(QWidget* form, const QPoint& twips) {
  const QPoint place(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()));
  if (!X11Connection()) {
    form->move(place);  // elsewhere Qt knows the frame it draws
    return;
  }
  MakeWindow(form);
  bool estimated = false;
  const QMargins frame = FrameMargins(form, &estimated);
  form->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), form->size()));
  // The form may already believe it stands there while its window stands elsewhere: a notice of the
  // window's place that came before the window manager had taken it in is kept by the window alone,
  // and a resize since has sent the window there. The window is then told the place itself.
  if (QWindow* window = form->windowHandle(); window && form->isVisible() && window->geometry() != form->geometry())
    window->setGeometry(form->geometry());
  FrameCorrection& correction = FrameCorrection::Of(X11Connection());
  if (estimated) correction.Expect(form, place, frame);
  else correction.Drop(form);
}

namespace {
// The frame of a made window; elsewhere the frame Qt draws, once the window exists.
QMargins FrameAround(QWidget* form) {
  if (X11Connection()) return form->testAttribute(Qt::WA_WState_Created) ? FrameMargins(form) : QMargins();
  const QRect frame = form->frameGeometry(), client = form->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}
}  // namespace

void SetFrameHeight(QWidget* form, int twips, int minimumClient) {
  if (X11Connection()) MakeWindow(form);
  const QMargins frame = FrameAround(form);
  form->setFixedHeight(std::max(TwipsToPixels(twips) - frame.top() - frame.bottom(), minimumClient));
  // Qt keeps a hidden window's new size back until the show, and the window system's next notice of
  // the window (a move, say) would meanwhile bring the old size back into the form.
  if (QWindow* window = form->windowHandle(); window && !form->isVisible()) window->resize(form->size());
}

QSize FormSize(const QWidget* form) {
  if (X11Connection()) MakeWindow(const_cast<QWidget*>(form));
  const QSize outer = form->size().grownBy(FrameAround(const_cast<QWidget*>(form)));
  return {PixelsToTwips(outer.width()), PixelsToTwips(outer.height())};
}

QPoint FormPlace(const QWidget* form) {
  const QPoint client = form->geometry().topLeft();
  const QPoint frame = X11Connection() && form->testAttribute(Qt::WA_WState_Created)
                           ? client - FrameOffset(const_cast<QWidget*>(form))
                           : form->pos();
  return {PixelsToTwips(frame.x()), PixelsToTwips(frame.y())};
}

QRect ClientAreaOnScreen(const QWidget* form) {
  xcb_connection_t* c = X11Connection();
  if (!c || !form->testAttribute(Qt::WA_WState_Created) || !form->isVisible()) return form->geometry();
  const auto window = static_cast<xcb_window_t>(form->internalWinId());
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c, window), 0, 0), nullptr);
  const QRect area = at ? QRect(at->dst_x, at->dst_y, form->width(), form->height()) : form->geometry();
  std::free(at);
  return area;
}

}  // namespace platform
