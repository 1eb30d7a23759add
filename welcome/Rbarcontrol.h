// The segmented progress bar: a value between two bounds shown as a row of separate bars with an
// optional percentage text on top. A composite of bar shapes and one label, laid out in twips.
#pragma once
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QVariant>
#include <utility>

namespace welcome {

// One element of the bar array: an outline of one of the six shape kinds with a solid fill and a
// solid border line. Every setter redraws only when the value changes.
class BarShape : public QWidget {
 public:
  explicit BarShape(QWidget* parent);

  int Shape() const { return shape_; }
  void SetShape(int kind);
  QColor FillColor() const { return fill_; }
  void SetFillColor(const QColor& color);
  int BorderWidth() const { return borderWidth_; }  // pixels
  void SetBorderWidth(int pixels);
  QColor BorderColor() const { return border_; }
  void SetBorderColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  template <typename T>
  void Assign(T& field, const T& value);

  int shape_ = 4;
  QColor fill_ = Qt::white;
  int borderWidth_ = 3;
  QColor border_ = Qt::black;
};

// The stored values of a control, as named, typed values in the order they are written.
using PropertyBag = QList<std::pair<QString, QVariant>>;

class Rbarcontrol : public QFrame {
  Q_OBJECT

 public:
  explicit Rbarcontrol(QWidget* parent = nullptr);

  bool A3DBorder() const { return surfaceBorder_; }
  void SetA3DBorder(bool on);
  bool A3DStyle() const { return surface3D_; }
  void SetA3DStyle(bool on);
  qint32 ABorderColor() const;
  void SetABorderColor(qint32 color);
  qint16 ABorderSizeExternal() const { return borderSizeExternal_; }
  void SetABorderSizeExternal(qint16 size);
  qint16 ABorderSizeInternal() const { return qint16(Barra[0]->BorderWidth()); }
  void SetABorderSizeInternal(qint16 size);
  qint32 AColorOfBars() const { return colorOfBars_; }
  void SetAColorOfBars(qint32 color);
  qint32 AColorOfBarsLeft() const { return colorOfBarsLeft_; }
  void SetAColorOfBarsLeft(qint32 color);
  qint16 ANumberOfBars() const { return numberOfBars_; }
  void SetANumberOfBars(qint16 count);
  qint32 ATextColor() const;
  void SetATextColor(qint32 color);
  qint16 ATextSize() const;
  void SetATextSize(qint16 points);
  bool ATextVisible() const { return textVisible_; }
  void SetATextVisible(bool visible);
  qint16 AValueMax() const { return valueMax_; }
  void SetAValueMax(qint16 value);
  qint16 AValueMin() const { return valueMin_; }
  void SetAValueMin(qint16 value);
  qint16 AValue() const { return value_; }
  void SetAValue(qint16 value);
  qint32 ABarStyle() const { return Barra[0]->Shape(); }
  void SetABarStyle(qint32 kind);

  // Lays the bars and the text out again and recolours them.
  void Actualizar();
  // Recolours the bars, copies the shape kind to them and sets the text.
  void ActualizarValor();

  // The host's restore and save of the stored values.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Element 0 is the template every bar copies; it is never shown. Elements are never removed.
  QList<BarShape*> Barra;
  QLabel* Texto;

 signals:
  // A property was assigned: the host should store the control's values again.
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplySurface();
  QColor Background() const;
  void SetBackground(const QColor& color);
  void SetTextFontSize(double points);

  bool borderFlag_ = false;
  bool styleFlag_ = false;
  bool surfaceBorder_ = false;
  bool surface3D_ = false;
  bool textVisible_ = true;
  qint16 borderSizeExternal_ = 10;
  qint32 colorOfBars_ = 16297076;
  qint32 colorOfBarsLeft_ = 15790320;
  qint16 numberOfBars_ = 10;
  qint16 valueMax_ = 100;
  qint16 valueMin_ = 0;
  qint16 value_ = 50;
};

}  // namespace welcome
