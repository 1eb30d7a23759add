#include "welcome/frmRegion.h"

#include <QCloseEvent>
#include <QPainter>
#include <QRegion>

#include "common/INIFunctions.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "platform/windowregion.h"
#include "common/MdlGetSys.h"
#include "welcome/FBS.h"
#include "welcome/FirstRun.h"
#include "welcome/Form1.h"

namespace welcome {
namespace {

using platform::TwipsToPixels;

QRect Twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void SetTextColor(QWidget* w, qint32 color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, platform::ColorFromNumber(color));
  w->setPalette(pal);
}

// The design font may be missing and its stand-in wider: a centred label grows about its centre
// rather than cut its text at both ends.
void FitCentredText(QLabel* label) {
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
  if (needed <= label->width()) return;
  QRect r = label->geometry();
  r.setLeft(r.center().x() - needed / 2);
  r.setWidth(needed);
  label->setGeometry(r);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, qint32 color, int points, const QRect& where) {
  auto* label = new QLabel(text, parent);
  label->setFont(platform::MakeFont("MS Sans Serif", points, true, false));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetTextColor(label, color);
  label->setGeometry(where);
  FitCentredText(label);
  return label;
}

// The progress bar as the window was designed, restored by its host.
PropertyBag ProgressBarDesign() {
  return {{"A3DBorder", false},       {"A3DStyle", false},        {"ABorderColor", 8421504},
          {"ABorderSizeExternal", 35}, {"ABorderSizeInternal", 1}, {"AColorOfBars", 14737632},
          {"AColorOfBarsLeft", 12632256}, {"ANumberOfBars", 10},   {"ATextColor", 0},
          {"ATextSize", 24.0},        {"ATextVisible", true},     {"AValueMax", 100},
          {"AValueMin", 0},           {"AValue", 0},              {"ABarStyle", 4}};
}

const QString kFirstLine = QStringLiteral("The program starts for the first time ...");

}  // namespace

OvalShape::OvalShape(QWidget* parent, const QColor& fill, const QColor& border, int borderWidth)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void OvalShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::RasterOp_NotSourceOrNotDestination);
  const double half = borderWidth_ / 2.0;
  p.setBrush(fill_);
  p.setPen(QPen(border_, borderWidth_));
  p.drawEllipse(QRectF(rect()).adjusted(half, half, -half, -half));
}

frmRegion::frmRegion(std::function<void()> endProgram) : endProgram_(std::move(endProgram)) {
  platform::SetFrame(this, {.showInTaskbar = false});
  setWindowTitle(QString());
  setFixedSize(TwipsToPixels(9045), TwipsToPixels(3105));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);
  setAutoFillBackground(true);

  // Created bottom first: the oval, the shadow under its text, the text, the heading, the bar.
  Shape1 = new OvalShape(this, QColor(128, 128, 128), Qt::black, 7);
  Shape1->setGeometry(Twips(960, 120, 7215, 2655));
  Label1[2] = MakeLabel(this, kFirstLine, 0x404040, 18, Twips(1440, 720, 6285, 435));
  Label1[0] = MakeLabel(this, kFirstLine, 0xFFFFFF, 18, Twips(1425, 765, 6285, 435));
  Label1[1] = MakeLabel(this, "Settings", 0xFFFFFF, 12, Twips(4200, 240, 1035, 300));

  ProgressBar1 = new Rbarcontrol(this);
  ProgressBar1->setGeometry(Twips(1680, 1320, 5655, 855));
  ProgressBar1->Actualizar();  // the first size comes before the stored values
  ProgressBar1->ReadProperties(ProgressBarDesign());

  Timer1.setInterval(750);
  Timer2.setInterval(300);
  Timer3.setInterval(850);
  connect(&Timer1, &QTimer::timeout, this, &frmRegion::Timer1_Timer);
  connect(&Timer2, &QTimer::timeout, this, &frmRegion::Timer2_Timer);
  connect(&Timer3, &QTimer::timeout, this, &frmRegion::Timer3_Timer);
}

frmRegion::~frmRegion() = default;

bool frmRegion::Form_Load() {
  platform::SetWindowShape(*this, QRegion(0, 0, 600, 200, QRegion::Ellipse));
  move(TwipsToPixels(platform::ScreenWidthTwips() / 2 - 4522), TwipsToPixels(platform::ScreenHeightTwips() / 2 - 1552));
  common::SetTopmost(this);
  ToggleTitleBar(this);
  if (!WriteDefaultSettings()) return false;
  Timer2.start();
  return true;
}

// The first-run test: a suite already set up ends here, before any window was shown.
bool frmRegion::WriteDefaultSettings() {
  switch (WriteDefaultsOnFirstRun()) {
    case FirstRunOutcome::Written:
      return true;
    case FirstRunOutcome::NotWritten: {
      // Tavrino would only start Halvane again: say why nothing happens and start nothing.
      const QString why = common::SettingsWriteRefusal();
      platform::MsgBox("The settings file could not be written:\n" + SettingsFile + (why.isEmpty() ? "" : "\n" + why) +
                       "\n\nThe suite is not set up and Tavrino is not started.");
      break;
    }
    case FirstRunOutcome::AlreadySetUp:
      break;
  }
  endProgram_();
  return false;
}

void frmRegion::Timer2_Timer() {
  Timer2.stop();
  Timer1.start();
}

void frmRegion::Timer1_Timer() {
  ProgressBar1->SetAValue(ProgressBar1->AValue() + 10);
  if (ProgressBar1->AValue() == 10) SetShadowColor(0x0000FF);
  if (ProgressBar1->AValue() == 40) SetShadowColor(0xFF0000);
  if (ProgressBar1->AValue() == 60) {
    SetShadowColor(0x00C000);
    StartTavrino();
  }
  if (ProgressBar1->AValue() == 100) {
    for (QLabel* label : {Label1[0], Label1[2]}) {
      label->setText("Redy to go");
      FitCentredText(label);
    }
    Timer1.stop();
    Timer3.start();
  }
}

void frmRegion::SetShadowColor(qint32 color) { SetTextColor(Label1[2], color); }

void frmRegion::StartTavrino() {
  if (platform::StartProgram("Tavrino")) return;
  // The welcome ends here: the bar stops, the hint window that would point at Tavrino's launcher
  // bar never comes, and the program ends once the user has read why.
  Timer1.stop();
  platform::MsgBox("Tavrino could not be started:\n" + platform::InProgramFolder("Tavrino") +
                   "\nis missing or cannot be run.");
  endProgram_();
}

void frmRegion::Timer3_Timer() {
  Timer3.stop();
  if (!hint_) hint_ = std::make_unique<Form1>(this, endProgram_);
  hint_->Form_Load();
  hint_->show();
  // Tavrino's launcher came up meanwhile and has the keys; the hint, the one window the user must
  // answer, takes them back, so Enter or Space is its "Okey".
  QTimer::singleShot(0, hint_.get(), [hint = hint_.get()] {
    hint->raise();
    hint->activateWindow();
  });
}

void frmRegion::pUN() {
  for (int alpha = 255; alpha >= 1; --alpha) {
    SetFormTransparency(this, alpha);
    repaint();
  }
  fadedOut_ = true;
  close();
}

// The window has no close box; a close from the window manager (Alt+F4) is refused, for the
// welcome leaves by its own fade once Tavrino was started and the hint window is up.
void frmRegion::closeEvent(QCloseEvent* event) {
  if (!fadedOut_) {
    event->ignore();
    return;
  }
  Form_Unload();
  event->accept();
}

void frmRegion::Form_Unload() {
  Timer1.stop();
  Timer2.stop();
  Timer3.stop();
  if (hint_) hint_->Command1->setVisible(true);
}

}  // namespace welcome
