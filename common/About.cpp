/*
 * A borderless About panel that rises from below the bottom-right corner of the screen, rests
 * there, then sinks and closes itself. Its place is kept in twips in left_ and top_, and MoveTo
 * turns it into pixels at each move. Timer1 raises the box, Timer2 lowers it until it is off
 * screen and then closes it, and Timer3 starts the descent after 20 s, as Close does. ShowAbout
 * disables the host's item and starts Timer1 and Timer3; closeEvent enables the item again, and
 * WA_DeleteOnClose frees the box.
 */
#include "common/About.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

#include "common/Help.h"
#include "common/MdlGetSys.h"
#include "platform/units.h"
#include "platform/windowframe.h"

namespace common {
namespace {

using platform::TwipsToPixels;

constexpr int kWidth = 5610;   // twips
constexpr int kHeight = 4410;  // twips
constexpr int kStep = 100;     // twips a tick
constexpr int kMargin = 250;   // twips kept free below the box when it rests
// A colour number given to ColorFromNumber, shared by the clock face, the frame and the labels.
constexpr qint64 kLightGreen = 8454016;

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Our own background: a night sky gradient with a clock face whose hands point at a reminder.
class Picture : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(18, 42, 74));
    sky.setColorAt(1, QColor(8, 78, 70));
    p.fillRect(rect(), sky);

    const QColor green = platform::ColorFromNumber(kLightGreen);
    const QPointF centre(width() * 0.27, height() * 0.42);
    const qreal radius = height() * 0.3;
    p.setPen(QPen(green, 3));
    p.setBrush(QColor(255, 255, 255, 24));
    p.drawEllipse(centre, radius, radius);
    // Twelve marks 30 degrees apart; those at 0, 3, 6 and 9 o'clock are drawn twice as thick.
    for (int hour = 0; hour < 12; ++hour) {
      const qreal a = qDegreesToRadians(hour * 30.0);
      const QPointF dir(qSin(a), -qCos(a));
      p.setPen(QPen(green, hour % 3 ? 1.5 : 3));
      p.drawLine(centre + dir * radius * 0.82, centre + dir * radius * 0.94);
    }
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // The short hand points to 300 degrees (ten o'clock) and the long hand straight up.
    p.drawLine(centre, centre + QPointF(qSin(qDegreesToRadians(300.0)), -qCos(qDegreesToRadians(300.0))) * radius * 0.5);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -radius * 0.75));

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
      p.setBrush(QColor(128, 255, 128, 30 + i * 12));
      p.drawEllipse(QPointF(width() * (0.55 + i * 0.09), height() * (0.78 - i * 0.07)), 4.0 + i, 4.0 + i);
    }
    p.setPen(QPen(green, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, platform::ColorFromNumber(kLightGreen));
  label->setPalette(palette);
  label->move(TwipsToPixels(left), TwipsToPixels(top));
  label->adjustSize();
  return label;
}

}  // namespace

About::About(QAction* mnuAbout) : mnuAbout_(mnuAbout) {
  setAttribute(Qt::WA_DeleteOnClose);
  platform::SetFrame(this, {.border = platform::FormFrame::Border::None, .controlBox = false, .showInTaskbar = false});
  setWindowTitle("Sandrel");
  setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));

  auto* picture = new Picture(this);
  picture->setGeometry(rect());
  Label3 = MakeLabel(picture, "Tavrino", platform::MakeFont("Arial", 12, true, false), 2910, 360);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1 = MakeLabel(picture, "Made by the Tavrino developers", platform::MakeFont("Arial", 9.75, false, false), 2160,
                     3000);
  bHome = new QPushButton("Home Page", picture);
  bHome->setGeometry(TwipsRect(2760, 3720, 1215, 255));
  bHome->setToolTip("There are other products on my website");
  Command1 = new QPushButton("Close", picture);
  Command1->setGeometry(TwipsRect(4320, 3720, 855, 255));
  connect(bHome, &QPushButton::clicked, this, [] { ShellOpen("Open", kHomePage, "", "", 1); });
  connect(Command1, &QPushButton::clicked, this, &About::StartSlideOut);

  // Both slides step every 50 ms, so a move of 100 twips happens about twenty times a second.
  for (QTimer* timer : {&Timer1, &Timer2}) timer->setInterval(50);
  Timer3.setInterval(20000);
  connect(&Timer1, &QTimer::timeout, this, &About::Timer1_Timer);
  connect(&Timer2, &QTimer::timeout, this, &About::Timer2_Timer);
  connect(&Timer3, &QTimer::timeout, this, &About::Timer3_Timer);

  SetTopmost(this);
  MoveTo(platform::ScreenWidthTwips() - kWidth, platform::ScreenHeightTwips());
}

// Starts the slide-out rather than closing at once, so the box always leaves by sinking.
void About::Delete() { StartSlideOut(); }

void About::Timer1_Timer() {
  // The test comes before the move, so the tick that stops the timer still moves the box one more
  // step. On a screen 11520 twips high the limit is 6860; the timer stops at top 6820 and the box
  // rests at 6720.
  if (platform::ScreenHeightTwips() - (kHeight + kMargin) >= top_) Timer1.stop();
  MoveTo(left_, top_ - kStep);
}

void About::Timer2_Timer() {
  // Closes only once the top edge has reached the bottom of the screen, that is, when the whole
  // box is out of sight.
  if (top_ >= platform::ScreenHeightTwips()) {
    Timer2.stop();
    close();
    return;
  }
  MoveTo(left_, top_ + kStep);
}

void About::Timer3_Timer() {
  // Stopped first so that the 20-second close fires once.
  Timer3.stop();
  StartSlideOut();
}

// Ends a slide-in still running, so the box never stalls between the two movements; once the
// slide-out runs, a further request changes nothing.
void About::StartSlideOut() {
  Timer1.stop();
  if (!Timer2.isActive()) Timer2.start();
}

void About::closeEvent(QCloseEvent* e) {
  // mnuAbout_ is a QPointer, so it reads null if the host's item is gone before the box closes.
  if (mnuAbout_) mnuAbout_->setEnabled(true);
  e->accept();
}

// Keeping the place in twips lets the 100-twip steps and the screen-edge tests all compare twips;
// pixels are worked out only for the actual move.
void About::MoveTo(int left, int top) {
  left_ = left;
  top_ = top;
  move(TwipsToPixels(left), TwipsToPixels(top));
}

About* ShowAbout(QAction* mnuAbout) {
  // Disabling the item keeps a second box from opening while this one is shown.
  mnuAbout->setEnabled(false);
  auto* box = new About(mnuAbout);
  box->show();
  box->Timer1.start();
  box->Timer3.start();
  return box;
}

void BindAboutItem(QAction* mnuAbout) {
  QObject::connect(mnuAbout, &QAction::triggered, mnuAbout, [mnuAbout] { ShowAbout(mnuAbout); });
}

}  // namespace common
