// The suite's flat push button: draws its own face, frame, hover, focus, pressed and disabled looks.
#include "editor/XPButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QShortcutEvent>
#include <algorithm>
#include <cmath>
#include <utility>

QChar AccessKeyOf(const QString& caption) {
  if (caption.size() < 2) return {};
  const qsizetype p = caption.indexOf(u'&');
  if (p < 0 || p == caption.size() - 1) return {};
  if (caption[p + 1] != u'&') return caption[p + 1].toLower();
  const qsizetype q = caption.indexOf(u'&', p + 2);
  if (q < 0 || q == caption.size() - 1 || caption[q + 1] == u'&') return {};
  return caption[q + 1].toLower();
}

namespace {
// Enter on the keypad and on the main block are one key to the button.
int KeyOf(const QKeyEvent* e) { return e->key() == Qt::Key_Enter ? int(Qt::Key_Return) : e->key(); }

bool IsClickKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Space; }

QColor Darker(const QColor& c, int dr, int dg, int db) {
  return QColor(c.red() - dr, c.green() - dg, c.blue() - db);
}
}  // namespace

XPButton::XPButton(QWidget* parent) : XPButton(QString(), parent) {}

XPButton::XPButton(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  foreColor_ = palette().color(QPalette::WindowText);
  foreHover_ = foreColor_;
  SetAccessKeys();
}

void XPButton::setCaption(const QString& caption) {
  caption_ = caption;
  Redraw(false);
  SetAccessKeys();
}

void XPButton::setForeColor(const QColor& color) {
  foreColor_ = color;
  Redraw(false);
}

// Every change of state ends here; the hover look wins over the focus look.
void XPButton::Redraw(bool pressed) {
  if (width() < 1 || height() < 1) return;
  // Only the button's own Enabled counts: a disabled window keeps its flat buttons' looks.
  if (testAttribute(Qt::WA_ForceDisabled)) {
    DrawDisabled();
  } else if (pressed && lastButton_ == 1) {
    DrawPressedFace();
    DrawFrame();
  } else {
    DrawFace();
    if (hover_) DrawHoverEdge();
    else if (focus_) DrawFocusEdge();
    DrawFrame();
  }
  DrawCaption();
  ApplyRegion();
}

void XPButton::ClearImage() {
  if (image_.size() != size()) {
    image_ = QImage(size(), QImage::Format_RGB32);
    // Text drawn into the image must have the size it has on screen.
    image_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
  }
  image_.fill(palette().color(QPalette::Base));
}

void XPButton::HLine(int x1, int x2, int y, const QColor& c) {
  if (y < 0 || y >= image_.height()) return;
  auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  const QRgb value = c.rgb();
  for (int x = std::max(0, x1); x < std::min(x2, image_.width()); ++x) row[x] = value;
}

void XPButton::Pixel(int x, int y, const QColor& c) { HLine(x, x + 1, y, c); }

void XPButton::FrameRect(const QColor& c) {
  const int w = image_.width(), h = image_.height();
  HLine(0, w, 0, c);
  HLine(0, w, h - 1, c);
  for (int y = 0; y < h; ++y) {
    Pixel(0, y, c);
    Pixel(w - 1, y, c);
  }
}

void XPButton::DrawFace() {
  ClearImage();
  const int h = height(), r = width() - 1;
  QColor c(255, 255, 253);
  for (int y = 3; y <= h - 3; ++y) {
    HLine(0, r, y, c);
    if (c.blue() >= 230) c = Darker(c, 1, 1, 1);
  }
  HLine(0, r, h - 2, QColor(214, 208, 197));
  HLine(0, r, h - 3, QColor(226, 223, 214));
  HLine(0, r, h - 4, QColor(236, 235, 230));
}

void XPButton::DrawPressedFace() {
  ClearImage();
  const int h = height(), r = width() - 1;
  QColor c(226, 225, 218);
  // Bands of a 4-pixel pen centred on rows 3, 7, 11 ... join into one face.
  for (int y = 3; y <= h - 2; y += 4) {
    for (int row = y - 2; row <= y + 1; ++row) HLine(0, r + 1, row, c);
    if (c.blue() >= 218) c = Darker(c, 1, 1, 1);
  }
  HLine(0, r, 1, QColor(209, 204, 192));
  HLine(0, r, 2, QColor(220, 216, 207));
  HLine(0, r, h - 3, QColor(234, 233, 227));
  HLine(0, r, h - 2, QColor(242, 241, 238));
}

void XPButton::DrawDisabled() {
  ClearImage();
  const int h = height(), r = width() - 1;
  image_.fill(QColor(245, 244, 234));
  FrameRect(QColor(201, 199, 186));
  const QColor dark(216, 213, 199), light(234, 233, 222);
  for (const QPoint& p : {QPoint(0, 1), QPoint(1, 1), QPoint(1, 0), QPoint(r - 1, 0), QPoint(r - 1, 1),
                          QPoint(r, 1), QPoint(0, h - 2), QPoint(1, h - 2), QPoint(1, h - 1),
                          QPoint(r, h - 2), QPoint(r - 1, h - 2), QPoint(r - 1, h - 1)})
    Pixel(p.x(), p.y(), dark);
  for (const QPoint& p : {QPoint(1, 2), QPoint(2, 1), QPoint(r - 2, 1), QPoint(r - 1, 2), QPoint(1, h - 3),
                          QPoint(2, h - 2), QPoint(r - 1, h - 3), QPoint(r - 2, h - 2)})
    Pixel(p.x(), p.y(), light);
}

void XPButton::DrawFrame() {
  const int h = height(), r = width() - 1;
  FrameRect(QColor(0, 60, 116));
  const QColor edge(122, 149, 168), inner(37, 87, 131);
  for (const QPoint& p : {QPoint(0, 1), QPoint(1, 0), QPoint(r - 1, 0), QPoint(r, 1), QPoint(0, h - 2),
                          QPoint(1, h - 1), QPoint(r, h - 2), QPoint(r - 1, h - 1)})
    Pixel(p.x(), p.y(), edge);
  for (const QPoint& p : {QPoint(1, 1), QPoint(r - 1, 1), QPoint(1, h - 2), QPoint(r - 1, h - 2)})
    Pixel(p.x(), p.y(), inner);
}

void XPButton::DrawHoverEdge() {
  const int h = height(), r = width() - 1;
  HLine(2, r - 1, 1, QColor(255, 240, 207));
  HLine(1, r, 2, QColor(253, 216, 137));
  QColor c1(254, 223, 154);
  for (int y = 2; y <= h - 3; ++y) {
    Pixel(1, y, c1);
    Pixel(r - 1, y, c1);
    if (c1.blue() >= 49) c1 = Darker(c1, 1, 3, 7);
  }
  QColor c2(252, 210, 121);
  for (int y = 3; y <= h - 3; ++y) {
    Pixel(2, y, c2);
    Pixel(r - 2, y, c2);
    if (c2.blue() >= 57) c2 = Darker(c2, 1, 4, 8);
  }
  HLine(3, r, h - 3, c2);
  HLine(2, r - 1, h - 2, QColor(229, 151, 0));
}

void XPButton::DrawFocusEdge() {
  const int h = height(), r = width() - 1;
  HLine(2, r - 1, 1, QColor(206, 231, 251));
  HLine(1, r, 2, QColor(188, 212, 246));
  QColor c(186, 211, 246);
  // Strokes of a 2-pixel pen: two columns wide, two rows long.
  for (int y = 3; y <= h - 4; ++y) {
    for (int row = y; row <= y + 1; ++row) {
      HLine(1, 3, row, c);
      HLine(r - 2, r, row, c);
    }
    if (c.blue() >= 228) c = Darker(c, 4, 3, 1);
  }
  HLine(1, r - 1, h - 3, c);
  Pixel(2, h - 2, QColor(77, 125, 193));
  HLine(3, r - 2, h - 2, QColor(97, 125, 229));
  Pixel(r - 2, h - 2, QColor(77, 125, 193));
}

void XPButton::DrawCaption() {
  const QColor color = testAttribute(Qt::WA_ForceDisabled) ? QColor(161, 161, 146)
                       : hover_                             ? foreHover_
                                                            : foreColor_;
  const int w = width(), h = height();
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
  QPainter p(&image_);
  p.setFont(font());
  p.setPen(color);
  const int needed = p.fontMetrics().boundingRect(QRect(0, 0, w, h), flags, caption_).height();
  // Halves round to even, as the block's top and bottom did where the button was designed.
  const int top = int(std::nearbyint(h / 2.0 - needed / 2.0));
  const int bottom = int(std::nearbyint(h / 2.0 + needed / 2.0));
  p.drawText(QRect(0, top, w, bottom - top), flags, caption_);
}

void XPButton::ApplyRegion() {
  const int w = width(), h = height();
  QRegion region(0, 0, w, h);
  for (const QPoint& corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
    region -= QRegion(corner.x(), corner.y(), 1, 1);
  setMask(region);
  update();
}

void XPButton::SetAccessKeys() {
  if (accessShortcut_ != 0) releaseShortcut(accessShortcut_);
  accessShortcut_ = 0;
  const QChar key = AccessKeyOf(caption_);
  if (key.isNull()) return;
  accessShortcut_ = grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.toUpper().unicode()))));
}

bool XPButton::IsMouseOver(const QPoint& globalPos) const { return QApplication::widgetAt(globalPos) == this; }

bool XPButton::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == accessShortcut_) {
    if (isEnabled()) {
      lastButton_ = 1;
      ClickOnControl();
    }
    return true;
  }
  return QWidget::event(e);
}

void XPButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void XPButton::resizeEvent(QResizeEvent*) { Redraw(false); }

void XPButton::showEvent(QShowEvent*) { Redraw(false); }

void XPButton::changeEvent(QEvent* e) {
  const auto type = e->type();
  // A window disabled behind a dialog takes no input, so its buttons show no hover either.
  if (type == QEvent::EnabledChange && !isEnabled() && hoverWatch_) HoverCheck();
  if (type == QEvent::EnabledChange || type == QEvent::FontChange || type == QEvent::PaletteChange) Redraw(false);
  QWidget::changeEvent(e);
}

void XPButton::focusInEvent(QFocusEvent*) {
  focus_ = true;
  if (isEnabled()) lastButton_ = 1;
  Redraw(false);
}

// A key pressed while the focus was elsewhere (the Enter that closes a message box) never
// completes a click with its release here.
void XPButton::focusOutEvent(QFocusEvent*) {
  focus_ = false;
  lastKey_ = 0;
  Redraw(false);
}

void XPButton::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(e->button(), e->modifiers(), e->position());
  lastButton_ = int(e->button());
  afterDoubleClick_ = false;
  Redraw(true);
}

void XPButton::mouseReleaseEvent(QMouseEvent* e) {
  QPointer<XPButton> alive(this);
  emit MouseUp(e->button(), e->modifiers(), e->position());
  if (!alive) return;
  Redraw(false);
  // The release that ends a double-click makes no click of its own.
  if (std::exchange(afterDoubleClick_, false)) return;
  if (rect().contains(e->position().toPoint())) ClickOnControl();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent*) {
  afterDoubleClick_ = true;
  if (lastButton_ != 1) return;
  emit MouseDown(Qt::LeftButton, Qt::NoModifier, QPointF(0, 0));
  lastButton_ = 1;
  Redraw(true);
}

void XPButton::ClickOnControl() {
  if (lastButton_ != 1) return;
  Redraw(false);
  emit Click();
}

void XPButton::StartHover() {
  hoverWatch_ = true;
  hover_ = true;
  Redraw(false);
  emit MouseOver();
}

// What the hover poll did on a tick: once the pointer is off the button, the hover ends.
void XPButton::HoverCheck() {
  hoverWatch_ = false;
  const bool wasHover = std::exchange(hover_, false);
  moveLatch_ = 0;
  Redraw(false);
  if (wasHover) emit MouseOut();
}

void XPButton::mouseMoveEvent(QMouseEvent* e) {
  const int buttons = int(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
  const auto raiseMove = [&] { emit MouseMove(e->buttons(), e->modifiers(), e->position()); };
  if (buttons >= 2) return raiseMove();
  const bool over = IsMouseOver(e->globalPosition().toPoint());
  if (over && moveLatch_ == 0) {
    if (buttons == 1) {
      // Dragged back over the button: the pressed look shows the hover caption colour, and the
      // watch runs again so that leaving once more ends it and the hover can start anew later.
      hover_ = true;
      Redraw(true);
      hover_ = false;
      hoverWatch_ = true;
    } else if (!hover_) {
      StartHover();
    } else {
      moveLatch_ = 1;
    }
    raiseMove();
  } else if (!over && moveLatch_ == 1) {
    Redraw(false);
    raiseMove();
  }
  if (!over && hoverWatch_) HoverCheck();
}

void XPButton::enterEvent(QEnterEvent*) {
  if (isEnabled() && !hover_ && moveLatch_ == 0 && QApplication::mouseButtons() == Qt::NoButton) StartHover();
}

void XPButton::leaveEvent(QEvent*) {
  if (hoverWatch_) HoverCheck();
}

void XPButton::keyPressEvent(QKeyEvent* e) {
  const int key = KeyOf(e);
  lastKey_ = key;
  bool handled = true;
  if (IsClickKey(key)) Redraw(true);
  else if (key == Qt::Key_Left || key == Qt::Key_Right) focusNextPrevChild(true);
  else if (key == Qt::Key_Up || key == Qt::Key_Down) focusNextPrevChild(false);
  else handled = false;
  emit KeyDown(e->key(), e->modifiers());
  if (!e->text().isEmpty()) emit KeyPress(e->text().at(0).unicode());
  if (!handled) e->ignore();
}

void XPButton::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats as release and press pairs here; only the real release counts.
  if (e->isAutoRepeat()) return;
  const int key = KeyOf(e);
  if (IsClickKey(key) && key == lastKey_) {
    lastKey_ = 0;  // one press, one click
    Redraw(false);
    lastButton_ = 1;
    QPointer<XPButton> alive(this);
    emit Click();
    if (!alive) return;
  }
  emit KeyUp(e->key(), e->modifiers());
}
