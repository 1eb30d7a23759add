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
#include <QScreen>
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
#include "platform/x11.h"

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

// Puts the form's client area at `area`. The form may already believe it stands there while its
// window stands elsewhere: a notice of the window's place that came before the window manager had
// taken it in is kept by the window alone, and a resize since has sent the window there. The window
// is then told the place itself.
void SetClientArea(QWidget* form, const QRect& area) {
  form->setGeometry(area);
  if (QWindow* window = form->windowHandle(); window && form->isVisible() && window->geometry() != area)
    window->setGeometry(area);
}

// Where the client area of a shown window stands on the screen, as the X server has it now.
std::optional<QPoint> ClientOnScreen(xcb_connection_t* c, xcb_window_t window) {
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c, window), 0, 0), nullptr);
  const std::optional<QPoint> place = at ? std::optional<QPoint>(QPoint(at->dst_x, at->dst_y)) : std::nullopt;
  std::free(at);
  return place;
}

// What a window manager answers before a window shows is an estimate, and not always the frame the
// window then gets (Mutter takes a window whose hints name no decorations for a frameless one, KWin
// answers before it has made the decoration): a form placed before it showed is placed again once
// the window manager tells the frame it gave, so that the frame stands where it was meant to.
// A busy KWin may still be placing a window it has just mapped: it answers a move with the place it
// had, or puts the window in its own corner instead of the place the window asked for, and Qt then
// takes that place for the form's. So the form is watched until the X server has it where it was
// placed.
class FrameCorrection : public QAbstractNativeEventFilter {
 public:
  static FrameCorrection& Of(xcb_connection_t* c) {
    static auto* correction = [c] {
      auto* made = new FrameCorrection(c, Atom(c, "_NET_FRAME_EXTENTS"));
      QCoreApplication::instance()->installNativeEventFilter(made);
      return made;
    }();
    return *correction;
  }
  // The form stands with its frame at `place` if its frame is `assumed` in from it.
  void Expect(QWidget* form, const QPoint& place, const QMargins& assumed) {
    const auto window = static_cast<xcb_window_t>(form->internalWinId());
    Pending& pending = pending_[window];
    pending.form = form;
    pending.place = place;
    pending.assumed = assumed;
    pending.reached = false;
    pending.moves = 0;
    // Placed again by the frame told: Qt may not send the move (see Move).
    if (pending.told) Watch(window, 0);
  }
  void Drop(const QWidget* form) { pending_.erase(static_cast<xcb_window_t>(form->internalWinId())); }
  // The frame the form was placed by until the window manager tells the one it gave.
  std::optional<QMargins> Assumed(const QWidget* form) const {
    const Pending* pending = Find(form);
    return pending ? std::optional<QMargins>(pending->assumed) : std::nullopt;
  }
  // Where the form was placed, until the X server has it there.
  std::optional<QPoint> Placing(const QWidget* form) const {
    const Pending* pending = Find(form);
    return pending && !pending->reached ? std::optional<QPoint>(pending->place) : std::nullopt;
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
    } else if (kind == XCB_CONFIGURE_NOTIFY) {
      return Stale(reinterpret_cast<const xcb_configure_notify_event_t*>(event));
    }
    return false;
  }

 private:
  struct Pending {
    QPointer<QWidget> form;
    QPoint place;
    QMargins assumed;
    bool told = false;     // the window manager has told the frame of the shown window
    bool reached = false;  // the X server has had the window where it was placed
    bool checking = false;  // a check is due
    int moves = 0;          // moves asked for since it was placed
  };

  const Pending* Find(const QWidget* form) const {
    const auto at = pending_.find(static_cast<xcb_window_t>(form->internalWinId()));
    return at == pending_.end() ? nullptr : &at->second;
  }

  void Told(xcb_window_t window) {
    const auto at = pending_.find(window);
    if (at == pending_.end()) return;
    Pending& pending = at->second;
    // Told while the window is hidden, the frame is only the window manager's estimate again.
    if (!pending.form || !pending.form->isVisible()) {
      if (!pending.form) pending_.erase(at);
      return;
    }
    const std::optional<QMargins> told = Extents(c_, window);
    if (!told) return;
    // The frame may still come after a first notice that repeats the estimate (Mutter's); a frame
    // that stays as told for a while is the one it keeps.
    if (!pending.told) QTimer::singleShot(kSettleMs, pending.form, [this, window] { pending_.erase(window); });
    pending.told = true;
    if (*told != pending.assumed) {
      pending.assumed = *told;
      pending.reached = false;
      pending.moves = 0;
    }
    Watch(window, 0);
  }

  // Where the client area belongs: the frame at its place.
  static QPoint Target(const Pending& pending) {
    return pending.place + QPoint(pending.assumed.left(), pending.assumed.top());
  }

  // The window stands where it belongs once the X server and Qt both have it there: a place that
  // Qt still has from before would go out again with the form's next resize. Until then it is moved
  // there again a little later, a few times, while its whole frame would stand on a screen: a window
  // manager may keep a window from standing partly off the screen.
  void Check(xcb_window_t window) {
    const auto at = pending_.find(window);
    if (at == pending_.end() || at->second.reached || at->second.checking) return;
    Pending& pending = at->second;
    if (!pending.form || !pending.form->isVisible()) return;
    const QPoint target = Target(pending);
    const QRect frame(pending.place, pending.form->size().grownBy(pending.assumed));
    const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    pending.reached = (ClientOnScreen(c_, window) == target && pending.form->geometry().topLeft() == target &&
                       pending.form->windowHandle()->geometry().topLeft() == target) ||
                      pending.moves == kMostMoves || !screen || !screen->geometry().contains(frame);
    if (pending.reached) return;
    ++pending.moves;
    Move(pending);
    Watch(window, kCheckMs);
  }

  // Checked once Qt has taken in what the window system told it meanwhile.
  void Watch(xcb_window_t window, int ms) {
    const auto at = pending_.find(window);
    if (at == pending_.end() || at->second.checking || !at->second.form) return;
    at->second.checking = true;
    QTimer::singleShot(ms, at->second.form, [this, window] {
      if (const auto again = pending_.find(window); again != pending_.end()) {
        again->second.checking = false;
        Check(window);
      }
    });
  }

  // A busy window manager's notice of where the window stood before may come after the window was
  // moved: Qt would take that place for the form's, and send it again with the form's next resize.
  bool Stale(const xcb_configure_notify_event_t* notice) const {
    const bool sent = notice->response_type & 0x80;  // the window manager's, in screen coordinates
    if (!sent || !pending_.contains(notice->window)) return false;
    return ClientOnScreen(c_, notice->window) != QPoint(notice->x, notice->y);
  }

  // Qt sends no move to where it believes the window already stands, which may be a place the
  // window manager never gave it; the X server is asked directly.
  void Move(const Pending& pending) {
    const QRect target(Target(pending), pending.form->size());
    SetClientArea(pending.form, target);
    const uint32_t values[] = {static_cast<uint32_t>(target.x()), static_cast<uint32_t>(target.y())};
    xcb_configure_window(c_, static_cast<xcb_window_t>(pending.form->internalWinId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c_);
  }

  static constexpr int kSettleMs = 5000;
  static constexpr int kCheckMs = 50;
  static constexpr int kMostMoves = 20;
  FrameCorrection(xcb_connection_t* c, xcb_atom_t extents) : c_(c), extents_(extents) {}
  xcb_connection_t* c_;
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
  SetClientArea(form, QRect(place + QPoint(frame.left(), frame.top()), form->size()));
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
  xcb_connection_t* c = X11Connection();
  const bool made = c && form->testAttribute(Qt::WA_WState_Created);
  // Until the window manager has put the form where it was placed, what Qt heard of it meanwhile is
  // the window manager's place, not the form's.
  if (const std::optional<QPoint> placing = made ? FrameCorrection::Of(c).Placing(form) : std::nullopt)
    return {PixelsToTwips(placing->x()), PixelsToTwips(placing->y())};
  const QPoint frame = made ? client - FrameOffset(const_cast<QWidget*>(form)) : form->pos();
  return {PixelsToTwips(frame.x()), PixelsToTwips(frame.y())};
}

QRect ClientAreaOnScreen(const QWidget* form) {
  xcb_connection_t* c = X11Connection();
  if (!c || !form->testAttribute(Qt::WA_WState_Created) || !form->isVisible()) return form->geometry();
  const std::optional<QPoint> at = ClientOnScreen(c, static_cast<xcb_window_t>(form->internalWinId()));
  return at ? QRect(*at, form->size()) : form->geometry();
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

}  // namespace platform
