/*
 * Builds and runs a fixed-size, frameless hint window that stays out of the taskbar and holds a
 * word-wrapped label and a hidden default "Okey" button. Form_Load centres the window slightly
 * above the screen's middle, keeps it on top, rounds its corners, fills the label and starts
 * Timer1. Timer1 fires once after 300 ms and calls pUN on the frmRegion it was given. Clicking
 * Command1, or a window-manager close once Command1 is visible, shows a goodbye line, beeps, fades
 * the window and calls endProgram_.
 */
#include "welcome/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

#include "platform/units.h"
#include "platform/windowframe.h"
#include "platform/windowregion.h"
#include "common/MdlGetSys.h"
#include "welcome/FBS.h"
#include "welcome/frmRegion.h"

namespace welcome {
namespace {

using platform::TwipsToPixels;

// The window's fixed size in twips, turned into pixels when the window is built.
constexpr int kWidthTwips = 5625;
constexpr int kHeightTwips = 2580;

// Each of the four values is converted separately, so each is rounded on its own.
QRect Twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace

Form1::Form1(frmRegion* welcome, std::function<void()> endProgram)
    : welcome_(welcome), endProgram_(std::move(endProgram)) {
  platform::SetFrame(this, {.border = platform::FormFrame::Border::None, .showInTaskbar = false});
  setWindowTitle("Form1");
  setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
  QPalette pal = palette();
  // The window background takes the palette's button colour.
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  Label1 = new QLabel(this);
  Label1->setGeometry(Twips(240, 240, 5055, 2175));
  Label1->setFont(platform::MakeFont("MS Sans Serif", 12, true, false));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setWordWrap(true);
  QPalette text = Label1->palette();
  text.setColor(QPalette::WindowText, text.color(QPalette::ButtonText));
  Label1->setPalette(text);

  Command1 = new QPushButton("Okey", this);
  Command1->setGeometry(Twips(2400, 1920, 975, 495));
  Command1->setFont(platform::MakeFont("MS Sans Serif", 12, true, false));
  Command1->setStyleSheet("background-color: rgb(224, 224, 224);");
  Command1->setToolTip("Close message");
  Command1->setDefault(true);  // Enter answers the hint as a click does
  Command1->setCursor(Qt::PointingHandCursor);
  Command1->hide();
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

  // Timer1_Timer stops the timer, so this interval acts as a single 300 ms delay.
  Timer1.setInterval(300);
  connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::Form_Load() {
  // Centred in twips before the conversion; the top is lifted a further 50 twips, and both values
  // are truncated to whole pixels.
  const double left = (platform::ScreenWidthTwips() - kWidthTwips) / 2.0;
  const double top = (platform::ScreenHeightTwips() - kHeightTwips) / 2.0 - 50;
  move(int(left / platform::kTwipsPerPixel), int(top / platform::kTwipsPerPixel));
  common::SetTopmost(this);
  ApplyRoundedRegion(this);
  Label1->setText(
      "Look at the top left corner of the desktop,\n"
      "there will see the main button of the program.\n"
      "You can press onto its frame and drag it to a new place.");
  Command1->setFocus();  // the window's one control has the keys
  Timer1.start();
}

void Form1::ApplyRoundedRegion(QWidget* form) {
  // The pixel size goes to twips and back, rounded to the nearest pixel, so the rounded shape
  // matches the window's whole-pixel size.
  const int w = int(std::nearbyint(double(platform::PixelsToTwips(form->width())) / platform::kTwipsPerPixel));
  const int h = int(std::nearbyint(double(platform::PixelsToTwips(form->height())) / platform::kTwipsPerPixel));
  QPainterPath corners;
  corners.addRoundedRect(QRectF(0, 0, w, h), 20, 20);  // corners curved by 40 x 40 ellipses
  // The curve is flattened to a polygon because the window shape is set as a region.
  platform::SetWindowShape(*form, QRegion(corners.toFillPolygon().toPolygon()));
  common::SetTopmost(form);
}

void Form1::Timer1_Timer() {
  // Stopped first, so that pUN is called only once.
  Timer1.stop();
  welcome_->pUN();
}

void Form1::Command1_Click() {
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setText("\nHave a good time.");
  QFont font = Label1->font();
  font.setPointSize(18);
  Label1->setFont(font);
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Label1->setPalette(pal);
  Command1->hide();
  QApplication::beep();
  // The opacity steps down from 255 to 2, 254 steps in all, and is repainted at each step without
  // going back to the event loop; the window never becomes fully transparent.
  for (int alpha = 255; alpha >= 2; --alpha) {
    SetFormTransparency(this, alpha);
    repaint();
  }
  // Reached only after the whole fade.
  endProgram_();
}

// The window has no close box: a close from the window manager (Alt+F4) is taken as "Okey", the
// window's one way out, once "Okey" is there; before, it is refused.
void Form1::closeEvent(QCloseEvent* event) {
  // The close is always refused, so this window's only way to end the program is endProgram_.
  event->ignore();
  if (Command1->isVisible()) Command1_Click();
}

}  // namespace welcome
