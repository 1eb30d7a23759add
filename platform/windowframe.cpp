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
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

// The size the form has set itself: a window manager's late notice of an old size (Mutter's, after a
// resize) stands in the form's size until the next notice.
QSize SizeOf(const QWidget* form) {
  return form->size().expandedTo(form->minimumSize()).boundedTo(form->maximumSize());
}

// The X server counts the screen's pixels, a form the pixels of Qt, which a desktop may scale (by 2,
// say): what goes between them is scaled by the form's ratio.
qreal Ratio(const QWidget* form) {
  const QWindow* window = form->windowHandle();
  return window ? window->devicePixelRatio() : form->devicePixelRatioF();
}

// The frame that the window manager puts around the window, when it has told, in the form's pixels.
std::optional<QMargins> Extents(xcb_connection_t* c, xcb_window_t window, qreal ratio = 1) {
  const std::vector<uint32_t> e = Cardinals(c, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
  if (e.size() != 4) return std::nullopt;
  const auto at = [&e, ratio](int i) { return qRound(static_cast<int>(e[i]) / ratio); };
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
std::optional<QPoint> ClientOnScreen(xcb_connection_t* c, xcb_window_t window, qreal ratio = 1) {
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c, window), 0, 0), nullptr);
  const std::optional<QPoint> place =
      at ? std::optional<QPoint>(QPoint(qRound(at->dst_x / ratio), qRound(at->dst_y / ratio))) : std::nullopt;
  std::free(at);
  return place;
}

// What a form decided by a frame it had only an estimate of (its height, its place kept on the
// screen), each under its purpose, and where it stood when the program hid it.
struct FrameDecisions {
  std::vector<std::pair<std::string, std::function<void()>>> byEstimate;
  std::optional<QPoint> hiddenAt;  // twips
  bool watched = false;            // its showings are
};

std::map<const QWidget*, FrameDecisions>& Decisions() {
  static std::map<const QWidget*, FrameDecisions> decisions;
  return decisions;
}

FrameDecisions& DecisionsOf(QWidget* form) {
  auto [at, made] = Decisions().try_emplace(form);
  if (made) QObject::connect(form, &QObject::destroyed, [form] { Decisions().erase(form); });
  return at->second;
}

// How many decisions are being taken now: a place set by one of them is that decision's.
int deciding = 0;

void Decide(const std::function<void()>& decide) {
  ++deciding;
  decide();
  --deciding;
}

// Each in the order first decided, a later decision of the same purpose in the place of the earlier.
void DecideAgain(QWidget* form) {
  if (!form || !Decisions().contains(form)) return;
  const auto decisions = Decisions().at(form).byEstimate;
  for (const auto& [purpose, decide] : decisions) Decide(decide);
}

void Forget(QWidget* form, const std::string& purpose) {
  std::erase_if(DecisionsOf(form).byEstimate, [&purpose](const auto& d) { return d.first == purpose; });
}

void ForgetDecisions(QWidget* form) {
  if (const auto at = Decisions().find(form); at != Decisions().end()) at->second.byEstimate.clear();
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
    if (!pending.form) pending.generation = ++generations_;
    pending.form = form;
    pending.place = place;
    pending.assumed = assumed;
    pending.reached = false;
    pending.moves = 0;
    // Placed again by the frame told: Qt may not send the move (see Move).
    if (pending.told) Watch(window, 0);
  }
  void Drop(const QWidget* form) { pending_.erase(static_cast<xcb_window_t>(form->internalWinId())); }
  // Whether the form is still being placed: the frame it was placed by may still change.
  bool Watched(const QWidget* form, bool* told) const {
    const Pending* pending = Find(form);
    if (pending && told) *told = pending->told;
    return pending;
  }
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
    unsigned generation = 0;  // one for each showing placed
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
    const std::optional<QMargins> told = Extents(c_, window, Ratio(pending.form));
    if (!told) return;
    // The frame may still come after a first notice that repeats the estimate (Mutter's); a frame
    // that stays as told for a while is the one it keeps.
    const bool first = !pending.told;
    if (first)
      QTimer::singleShot(kSettleMs, pending.form, [this, window, generation = pending.generation] {
        const auto settled = pending_.find(window);
        if (settled == pending_.end() || settled->second.generation != generation) return;
        if (settled->second.form) ForgetDecisions(settled->second.form);
        pending_.erase(settled);
      });
    pending.told = true;
    const bool changed = *told != pending.assumed;
    if (changed) {
      pending.assumed = *told;
      pending.reached = false;
      pending.moves = 0;
    }
    // What was decided by the estimate is decided again by the frame told, before the place is
    // checked: a window sized for no title bar would not fit the screen with one.
    if (first || changed) QTimer::singleShot(0, pending.form, [form = pending.form] { DecideAgain(form); });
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
    const QRect frame(pending.place, SizeOf(pending.form).grownBy(pending.assumed));
    const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    // A window manager keeps a window that does not fit from standing partly off the screen; until
    // the program places it again once it fits (its first activation sizes it), it is read where it
    // was placed, not where the window manager pushed it.
    if (!screen || !screen->geometry().contains(frame)) return;
    pending.reached = (ClientOnScreen(c_, window, Ratio(pending.form)) == target &&
                       pending.form->geometry().topLeft() == target &&
                       pending.form->windowHandle()->geometry().topLeft() == target) ||
                      pending.moves == kMostMoves;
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
    const QRect target(Target(pending), SizeOf(pending.form));
    SetClientArea(pending.form, target);
    const QPoint onScreen = target.topLeft() * Ratio(pending.form);
    const uint32_t values[] = {static_cast<uint32_t>(onScreen.x()), static_cast<uint32_t>(onScreen.y())};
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
  unsigned generations_ = 0;
};

bool Shown(const QWidget* form) { return form->isVisible() && form->testAttribute(Qt::WA_Mapped); }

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
  // A hidden window keeps the frame the window manager left it with, empty or stale; one being shown
  // again is not mapped yet.
  const std::optional<QMargins> known = Extents(c, window, Ratio(form));
  if (known && !known->isNull() && Shown(form)) return *known;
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
    if (auto told = Extents(c, window, Ratio(form))) return *told;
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

// Where the frame of a form that the program is hiding stood: the X server and the window manager
// have not taken the hide in yet, so the client area and its frame are those it showed with.
QPoint PlaceAsShown(QWidget* form, xcb_connection_t* c) {
  FrameCorrection& correction = FrameCorrection::Of(c);
  if (const std::optional<QPoint> placing = correction.Placing(form)) return *placing;
  QMargins frame;
  if (!form->windowFlags().testFlag(Qt::FramelessWindowHint))
    frame = correction.Assumed(form).value_or(
        Extents(c, static_cast<xcb_window_t>(form->internalWinId()), Ratio(form)).value_or(QMargins()));
  return form->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// A window manager gives a hidden window back its client area at the frame's place (Mutter, KWin),
// and Qt shows it there again, under a new frame: one title bar higher at each showing. So a form
// the program shows again is placed by its frame as a new one is, where its frame stood when it was
// hidden or where the program placed it meanwhile.
class ShownAgain : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = static_cast<QWidget*>(watched);
    xcb_connection_t* c = X11Connection();
    if (!c || !form->isWindow() || event->spontaneous() || !form->testAttribute(Qt::WA_WState_Created)) return false;
    if (event->type() == QEvent::Hide) {
      const QPoint at = PlaceAsShown(form, c);
      DecisionsOf(form).hiddenAt = QPoint(PixelsToTwips(at.x()), PixelsToTwips(at.y()));
      FrameCorrection::Of(c).Drop(form);
    } else if (event->type() == QEvent::Show) {
      // Sent before the window is mapped.
      FrameDecisions& decisions = DecisionsOf(form);
      if (const std::optional<QPoint> at = std::exchange(decisions.hiddenAt, std::nullopt))
        Decide([form, at] { PlaceForm(form, *at); });  // the place decided while hidden stays decided
    }
    return false;
  }
};

void WatchShowings(QWidget* form) {
  FrameDecisions& decisions = DecisionsOf(form);
  if (decisions.watched) return;
  decisions.watched = true;
  form->installEventFilter(new ShownAgain(form));
}

// Whether the frame the form was placed or sized by may still change: an estimate, or a frame told
// that the window manager may still change while it finishes taking the window in.
bool FrameMayChange(const QWidget* form) {
  xcb_connection_t* c = X11Connection();
  if (!c || !form->testAttribute(Qt::WA_WState_Created) || form->windowFlags().testFlag(Qt::FramelessWindowHint))
    return false;
  bool told = false;
  if (FrameCorrection::Of(c).Watched(form, &told)) return true;
  const std::optional<QMargins> known = Extents(c, static_cast<xcb_window_t>(form->internalWinId()));
  return !(known && !known->isNull() && Shown(form));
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
  WatchShowings(form);
  if (!deciding) Forget(form, "place");
  // A hidden form shown before is placed when it shows again.
  if (FrameDecisions& decisions = DecisionsOf(form); decisions.hiddenAt && !form->isVisible()) {
    decisions.hiddenAt = twips;
    return;
  }
  bool estimated = false;
  const QMargins frame = FrameMargins(form, &estimated);
  SetClientArea(form, QRect(place + QPoint(frame.left(), frame.top()), SizeOf(form)));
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

void SetHeightByFrame(QWidget* form, int twips, int minimumClient) {
  const QMargins frame = FrameAround(form);
  form->setFixedHeight(std::max(TwipsToPixels(twips) - frame.top() - frame.bottom(), minimumClient));
  // Qt keeps a hidden window's new size back until the show, and the window system's next notice of
  // the window (a move, say) would meanwhile bring the old size back into the form.
  if (QWindow* window = form->windowHandle(); window && !form->isVisible()) window->resize(form->size());
}
}  // namespace

void DecideByFrame(QWidget* form, const char* purpose, const std::function<void()>& decide) {
  Decide(decide);
  Forget(form, purpose);
  if (FrameMayChange(form)) DecisionsOf(form).byEstimate.emplace_back(purpose, decide);
}

void SetFrameHeight(QWidget* form, int twips, int minimumClient) {
  if (X11Connection()) MakeWindow(form);
  DecideByFrame(form, "height", [form, twips, minimumClient] { SetHeightByFrame(form, twips, minimumClient); });
}

QSize FormSize(const QWidget* form) {
  if (X11Connection()) MakeWindow(const_cast<QWidget*>(form));
  const QSize outer = SizeOf(form).grownBy(FrameAround(const_cast<QWidget*>(form)));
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
  // Hidden, the window stands where the window manager left it, not where it shows again.
  if (made && !form->isVisible())
    if (const auto at = Decisions().find(form); at != Decisions().end() && at->second.hiddenAt)
      return *at->second.hiddenAt;
  const QPoint frame = made ? client - FrameOffset(const_cast<QWidget*>(form)) : form->pos();
  return {PixelsToTwips(frame.x()), PixelsToTwips(frame.y())};
}

QRect ClientAreaOnScreen(const QWidget* form) {
  xcb_connection_t* c = X11Connection();
  if (!c || !form->testAttribute(Qt::WA_WState_Created) || !form->isVisible()) return form->geometry();
  const std::optional<QPoint> at = ClientOnScreen(c, static_cast<xcb_window_t>(form->internalWinId()), Ratio(form));
  return at ? QRect(*at, form->size()) : form->geometry();
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

}  // namespace platform
