// The suite's flat push button: draws its own face, frame, hover, focus, pressed and disabled looks.
#pragma once
#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QPointF>
#include <QString>
#include <QWidget>

// The access key of a caption (lower case), or a null QChar when it has none. An "&" marks the
// key; a doubled "&&" is a literal ampersand, and only the next single "&" after it can still mark one.
QChar AccessKeyOf(const QString& caption);

class XPButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(QColor ForeHover READ ForeHover WRITE setForeHover)

 public:
  explicit XPButton(QWidget* parent = nullptr);
  XPButton(const QString& caption, QWidget* parent = nullptr);

  // Enabled and Font are the widget's own (setEnabled, setFont); both redraw.
  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  QColor ForeColor() const { return foreColor_; }
  void setForeColor(const QColor& color);
  // Caption colour while the mouse is over the button; takes effect at the next redraw.
  QColor ForeHover() const { return foreHover_; }
  void setForeHover(const QColor& color) { foreHover_ = color; }

  QSize sizeHint() const override { return {75, 25}; }

 signals:
  void Click();
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF pos);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos);
  void KeyPress(int keyAscii);
  void KeyDown(int keyCode, Qt::KeyboardModifiers shift);
  void KeyUp(int keyCode, Qt::KeyboardModifiers shift);
  void MouseOver();
  void MouseOut();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void Redraw(bool pressed);
  void DrawFace();
  void DrawPressedFace();
  void DrawDisabled();
  void DrawFrame();
  void DrawHoverEdge();
  void DrawFocusEdge();
  void DrawCaption();
  void ApplyRegion();
  void SetAccessKeys();
  bool IsMouseOver(const QPoint& globalPos) const;
  void StartHover();
  void HoverCheck();
  void ClickOnControl();

  // Painting primitives on the off-screen image; a line covers x1 .. x2 - 1.
  void ClearImage();
  void HLine(int x1, int x2, int y, const QColor& c);
  void Pixel(int x, int y, const QColor& c);
  void FrameRect(const QColor& c);

  QString caption_;
  QColor foreColor_;
  QColor foreHover_;
  QImage image_;
  bool hover_ = false;
  bool focus_ = false;
  // The hover look follows the pointer only while this watch runs; a move or leave outside ends it.
  bool hoverWatch_ = false;
  int lastButton_ = 0;
  int moveLatch_ = 0;
  int lastKey_ = 0;
  bool afterDoubleClick_ = false;
  int accessShortcut_ = 0;
};
