/*
 * Implements the segmented progress bar: a frame holding a hidden template BarShape at Barra[0],
 * the visible bars Barra[1..n] and one label. Each property setter stores its value, emits
 * PropertyChanged, then calls Actualizar when size, count or border change, or ActualizarValor
 * when only fill, shape or caption change. Actualizar lays the bars out in twips through
 * LayoutBars, converts the boxes to pixels and ends by calling ActualizarValor, which colours the
 * bars from FillBars. Bars copy border and shape from the template, so a change to the template
 * reaches them only at the next update.
 */
#include "welcome/Rbarcontrol.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/units.h"
#include "welcome/RbarGeometry.h"

namespace welcome {
namespace {

// Rounds to the nearest pixel, so a value halfway between two pixels goes away from zero.
int Px(double twips) { return int(std::lround(twips / platform::kTwipsPerPixel)); }
// Each edge value is rounded on its own, so the right edge can be one pixel off Px(x + width).
QRect PxRect(const QRect& twips) { return QRect(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())); }

// Skipping equal values avoids needless moves and repaints when Actualizar runs on every property
// change.
void SetGeometryIfDiffers(QWidget* w, const QRect& r) {
  if (w->geometry() != r) w->setGeometry(r);
}
void SetVisibleIfDiffers(QWidget* w, bool visible) {
  // isVisibleTo compares against the parent, so the test gives the right answer even before the
  // control itself is shown.
  if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

}  // namespace

// Only the outline is painted; the frame's background shows around it.
BarShape::BarShape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

// A shape is drawn again only when a value really changed.
template <typename T>
void BarShape::Assign(T& field, const T& value) {
  // Comparing first means repeated updates with unchanged values schedule no repaint.
  if (field == value) return;
  field = value;
  update();
}

void BarShape::SetShape(int kind) { Assign(shape_, kind); }
void BarShape::SetFillColor(const QColor& color) { Assign(fill_, color); }
void BarShape::SetBorderWidth(int pixels) { Assign(borderWidth_, pixels); }
void BarShape::SetBorderColor(const QColor& color) { Assign(border_, color); }

void BarShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The border line lies inside the bar's box.
  const double half = borderWidth_ / 2.0;
  // A pen is stroked centred on the path, so insetting by half its width keeps the line inside the
  // widget: width 3 in a 40x20 widget gives a 37x17 box at (1.5, 1.5).
  const QRectF box = ShapeBox(shape_, QRectF(rect()).adjusted(half, half, -half, -half));
  p.setBrush(fill_);
  if (borderWidth_ > 0)
    p.setPen(QPen(border_, borderWidth_, Qt::SolidLine));
  else
    p.setPen(Qt::NoPen);
  // Any kind that neither test accepts is drawn as a plain rectangle.
  if (IsOvalKind(shape_)) {
    p.drawEllipse(box);
  } else if (IsRoundedKind(shape_)) {
    // A quarter of the shorter side: a 37x17 box gets radius 4.25.
    const double radius = std::min(box.width(), box.height()) / 4;
    p.drawRoundedRect(box, radius, radius);
  } else {
    p.drawRect(box);
  }
}

Rbarcontrol::Rbarcontrol(QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  // The Button colour becomes the Window colour, which is the colour Background returns.
  SetBackground(palette().color(QPalette::Button));
  ApplySurface();

  // The template's border colour follows the background, as SetABorderColor keeps it.
  auto* templ = new BarShape(this);
  templ->hide();
  templ->SetBorderColor(Background());
  templ->SetBorderWidth(3);
  Barra.append(templ);

  Texto = new QLabel("Label1", this);
  Texto->setAttribute(Qt::WA_TranslucentBackground);
  // "Label1" stays in place only until the first ActualizarValor sets the caption.
  Texto->setGeometry(Px(840), Px(2040), Px(480), Px(195));
  QPalette pal = Texto->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  Texto->setPalette(pal);
  SetTextFontSize(8);
  Texto->raise();
}

// ---- the surface ----

void Rbarcontrol::ApplySurface() {
  if (!surfaceBorder_) {
    setFrameStyle(QFrame::NoFrame);
  } else {
    // A 3D surface is a sunken panel, otherwise a plain one-pixel box.
    setFrameStyle(surface3D_ ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
    setLineWidth(1);
  }
}

QColor Rbarcontrol::Background() const { return palette().color(QPalette::Window); }

void Rbarcontrol::SetBackground(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
}

void Rbarcontrol::SetTextFontSize(double points) {
  QFont font = Texto->font();
  font.setPointSizeF(points);
  Texto->setFont(font);
  Texto->adjustSize();
}

// ---- the properties ----

void Rbarcontrol::SetA3DBorder(bool on) {
  borderFlag_ = on;
  surfaceBorder_ = on;
  ApplySurface();
  emit PropertyChanged("A3DBorder");
  Actualizar();
}

void Rbarcontrol::SetA3DStyle(bool on) {
  styleFlag_ = on;
  surface3D_ = on;
  ApplySurface();
  // Brings the background back to the template's border colour if the two drifted apart.
  if (Background() != Barra[0]->BorderColor()) SetBackground(Barra[0]->BorderColor());
  emit PropertyChanged("A3DStyle");
  Actualizar();
}

qint32 Rbarcontrol::ABorderColor() const { return qint32(platform::NumberFromColor(Background())); }

void Rbarcontrol::SetABorderColor(qint32 color) {
  const QColor c = platform::ColorFromNumber(color);
  // Background and template border change together; the bars take the new colour in Actualizar.
  if (c != Background()) {
    SetBackground(c);
    Barra[0]->SetBorderColor(c);
  }
  emit PropertyChanged("ABorderColor");
  Actualizar();
}

void Rbarcontrol::SetABorderSizeExternal(qint16 size) {
  // Hundredths of the height: 0 becomes 1 and 60 becomes 49.
  borderSizeExternal_ = std::clamp<qint16>(size, 1, 49);
  emit PropertyChanged("ABorderSizeExternal");
  Actualizar();
}

void Rbarcontrol::SetABorderSizeInternal(qint16 size) {
  // Unlike the other setters, the signal is emitted only when the width actually changes.
  if (size != Barra[0]->BorderWidth()) {
    Barra[0]->SetBorderWidth(size);
    emit PropertyChanged("ABorderSizeInternal");
  }
  Actualizar();
}

void Rbarcontrol::SetAColorOfBars(qint32 color) {
  colorOfBars_ = color;
  emit PropertyChanged("AColorOfBars");
  ActualizarValor();
}

void Rbarcontrol::SetAColorOfBarsLeft(qint32 color) {
  colorOfBarsLeft_ = color;
  emit PropertyChanged("AColorOfBarsLeft");
  ActualizarValor();
}

void Rbarcontrol::SetANumberOfBars(qint16 count) {
  numberOfBars_ = count;
  emit PropertyChanged("ANumberOfBars");
  Actualizar();
}

qint32 Rbarcontrol::ATextColor() const {
  return qint32(platform::NumberFromColor(Texto->palette().color(QPalette::WindowText)));
}

void Rbarcontrol::SetATextColor(qint32 color) {
  const QColor c = platform::ColorFromNumber(color);
  if (c != Texto->palette().color(QPalette::WindowText)) {
    QPalette pal = Texto->palette();
    pal.setColor(QPalette::WindowText, c);
    Texto->setPalette(pal);
  }
  emit PropertyChanged("ATextColor");
}

qint16 Rbarcontrol::ATextSize() const { return qint16(std::nearbyint(Texto->font().pointSizeF())); }

void Rbarcontrol::SetATextSize(qint16 points) {
  if (Texto->font().pointSizeF() != points) SetTextFontSize(points);
  emit PropertyChanged("ATextSize");
}

void Rbarcontrol::SetATextVisible(bool visible) {
  if (visible != textVisible_) {
    textVisible_ = visible;
    Texto->setVisible(visible);
  }
  emit PropertyChanged("ATextVisible");
}

void Rbarcontrol::SetAValueMax(qint16 value) {
  // The maximum never drops below the minimum: with minimum 0, setting -5 stores 0.
  valueMax_ = value > valueMin_ ? value : valueMin_;
  emit PropertyChanged("AValueMax");
  ActualizarValor();
}

void Rbarcontrol::SetAValueMin(qint16 value) {
  valueMin_ = value < valueMax_ ? value : valueMax_;
  emit PropertyChanged("AValueMin");
  ActualizarValor();
}

void Rbarcontrol::SetAValue(qint16 value) {
  // Clamps into the bounds: with 0..100, 105 becomes 100 and -3 becomes 0.
  value_ = value <= valueMin_ ? valueMin_ : value >= valueMax_ ? valueMax_ : value;
  emit PropertyChanged("AValue");
  ActualizarValor();
}

void Rbarcontrol::SetABarStyle(qint32 kind) {
  Barra[0]->SetShape(qint16(kind));
  emit PropertyChanged("ABarStyle");
  ActualizarValor();
}

// ---- layout and fill ----

void Rbarcontrol::resizeEvent(QResizeEvent* event) {
  // The base class runs first, then the bars and text are laid out for the new size.
  QFrame::resizeEvent(event);
  Actualizar();
}

void Rbarcontrol::Actualizar() {
  // LayoutBars works in twips, so the pixel size is converted first and each box back at the end.
  const int w = platform::PixelsToTwips(width()), h = platform::PixelsToTwips(height());
  const int n = numberOfBars_;
  const BarLayout layout = LayoutBars(w, h, borderSizeExternal_, n);

  // New bars copy the template and stay hidden until placed below; the label is raised because
  // children created later stack above it.
  if (Barra.size() < n + 1) {
    const BarShape* templ = Barra[0];
    while (Barra.size() < n + 1) {
      auto* bar = new BarShape(this);
      bar->hide();
      bar->SetShape(templ->Shape());
      bar->SetBorderWidth(templ->BorderWidth());
      bar->SetBorderColor(templ->BorderColor());
      Barra.append(bar);
    }
    Texto->raise();
  } else if (Barra.size() > n + 1) {
    // Surplus bars are hidden, never deleted; starting at index 1 at least keeps the template
    // untouched.
    for (int i = std::max(n + 1, 1); i < Barra.size(); ++i) SetVisibleIfDiffers(Barra[i], false);
    Texto->raise();
  }

  for (int i = 1; i <= n; ++i) {
    BarShape* bar = Barra[i];
    // boxes[i - 1] because boxes[0] belongs to bar 1.
    SetGeometryIfDiffers(bar, PxRect(layout.boxes[i - 1]));
    SetVisibleIfDiffers(bar, true);
    bar->SetBorderWidth(Barra[0]->BorderWidth());
    bar->SetBorderColor(Barra[0]->BorderColor());
  }

  // Runs before the text is placed, because a new caption resizes the label that is measured next.
  ActualizarValor();

  const int tw = platform::PixelsToTwips(Texto->width()), th = platform::PixelsToTwips(Texto->height());
  // When the text is too large to centre, it keeps its current position.
  if (auto at = CentredTextPosition(w, h, tw, th)) {
    const QPoint px(Px(at->x()), Px(at->y()));
    if (Texto->pos() != px) Texto->move(px);
  }
}

void Rbarcontrol::ActualizarValor() {
  const int n = numberOfBars_;
  const BarFill fill = FillBars(value_, valueMin_, valueMax_, n);
  const QColor reached = platform::ColorFromNumber(colorOfBars_);
  const QColor left = platform::ColorFromNumber(colorOfBarsLeft_);
  // The size check keeps the loop inside the list if Barra has fewer bars than numberOfBars_.
  for (int i = 1; i <= n && i < Barra.size(); ++i) {
    Barra[i]->SetFillColor(i <= fill.reached ? reached : left);
    Barra[i]->SetShape(Barra[0]->Shape());
  }
  // Resizing only on a changed caption keeps the label size stable between equal updates.
  if (Texto->text() != fill.caption) {
    Texto->setText(fill.caption);
    Texto->adjustSize();
  }
}

// ---- stored values ----

void Rbarcontrol::ReadProperties(const PropertyBag& bag) {
  // A linear search that takes the first matching name; an absent name yields the default.
  auto get = [&](const char* key, const QVariant& def) {
    for (const auto& [name, value] : bag)
      if (name == QLatin1String(key)) return value;
    return def;
  };
  // Fields are assigned directly, with no signals and no clamping, and a single Actualizar at the
  // end applies them all.
  borderFlag_ = get("A3DBorder", false).toBool();
  surfaceBorder_ = borderFlag_;
  styleFlag_ = get("A3DStyle", false).toBool();
  surface3D_ = styleFlag_;
  ApplySurface();
  const QColor background = platform::ColorFromNumber(get("ABorderColor", 16777215).toLongLong());
  if (Background() != background) SetBackground(background);
  // Background and template border are both set from the one stored colour.
  if (Barra[0]->BorderColor() != background) Barra[0]->SetBorderColor(background);
  borderSizeExternal_ = qint16(get("ABorderSizeExternal", 10).toInt());
  Barra[0]->SetBorderWidth(qint16(get("ABorderSizeInternal", 3).toInt()));
  colorOfBars_ = qint32(get("AColorOfBars", 16297076).toLongLong());
  colorOfBarsLeft_ = qint32(get("AColorOfBarsLeft", 15790320).toLongLong());
  numberOfBars_ = qint16(get("ANumberOfBars", 10).toInt());
  const QColor text = platform::ColorFromNumber(get("ATextColor", 0).toLongLong());
  if (text != Texto->palette().color(QPalette::WindowText)) {
    QPalette pal = Texto->palette();
    pal.setColor(QPalette::WindowText, text);
    Texto->setPalette(pal);
  }
  const double size = get("ATextSize", 8.0).toDouble();
  if (Texto->font().pointSizeF() != size) SetTextFontSize(size);
  const bool visible = get("ATextVisible", true).toBool();
  if (visible != textVisible_) {
    textVisible_ = visible;
    Texto->setVisible(visible);
  }
  valueMax_ = qint16(get("AValueMax", 100).toInt());
  valueMin_ = qint16(get("AValueMin", 0).toInt());
  value_ = qint16(get("AValue", 50).toInt());
  Barra[0]->SetShape(qint16(get("ABarStyle", 1).toInt()));
  Actualizar();
}

void Rbarcontrol::WriteProperties(PropertyBag& bag) const {
  bag.append({"A3DBorder", borderFlag_});
  bag.append({"A3DStyle", styleFlag_});
  bag.append({"ABorderColor", ABorderColor()});
  bag.append({"ABorderSizeExternal", borderSizeExternal_});
  bag.append({"ABorderSizeInternal", ABorderSizeInternal()});
  bag.append({"AColorOfBars", colorOfBars_});
  bag.append({"AColorOfBarsLeft", colorOfBarsLeft_});
  bag.append({"ANumberOfBars", numberOfBars_});
  bag.append({"ATextColor", ATextColor()});
  // Stored to four decimal places: 8.123456 becomes 8.1235.
  bag.append({"ATextSize", std::round(Texto->font().pointSizeF() * 10000) / 10000});
  bag.append({"ATextVisible", textVisible_});
  bag.append({"AValueMax", valueMax_});
  bag.append({"AValueMin", valueMin_});
  bag.append({"AValue", value_});
  // The same fifteen names as ReadProperties, in the same order.
  bag.append({"ABarStyle", qint16(ABarStyle())});
}

}  // namespace welcome
