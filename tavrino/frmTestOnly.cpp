// The launcher bar: shaped to its picture, opened and closed by its icon, dragged by its background,
// and the five buttons that start one program and close the others.
#include "tavrino/frmTestOnly.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include "common/INIFunctions.h"
#include "common/Screen.h"
#include "common/Settings.h"
#include "dayview/cal.h"
#include "platform/activate.h"
#include "platform/twipsplace.h"
#include "platform/units.h"
#include "platform/windowregion.h"
#include "platform/windowframe.h"
#include "platform/windowsystem.h"
#include "tavrino/LauncherPictures.h"
#include "tavrino/TavrinoState.h"
#include "tavrino/TrayI.h"
#include "tavrino/frmMain.h"
#include "scheduler/mCloseApp.h"

namespace {
using platform::PixelsToTwips;
using platform::TwipsToPixels;

constexpr int kExpandedWidth = 4710;
constexpr int kCollapsedWidth = 585;
constexpr int kSettleMs = 400;
constexpr int kSettleRoundsMax = 25;  // a button the window system never reports released

using platform::Place;

struct LauncherAction {
  const char* program;  // none for "Actions"
  QStringList closes;
};

// By button index: 0 "Reminder", 1 "Editor", 2 "Actions", 3 "M", 4 "S".
const LauncherAction& ActionOf(int index) {
  static const LauncherAction actions[] = {
      {"Notebook", {"Editor.exe", "Vistrel.exe", "Calmoro.exe"}},
      {"Editor", {"Notebook.exe", "Vistrel.exe", "Calmoro.exe"}},
      {nullptr, {"Editor.exe", "Notebook.exe", "Vistrel.exe", "Calmoro.exe"}},
      {"Calmoro", {"Editor.exe", "Notebook.exe", "Vistrel.exe"}},
      {"Vistrel", {"Editor.exe", "Notebook.exe", "Calmoro.exe"}}};
  return actions[index];
}
}  // namespace

frmTestOnly::frmTestOnly(tavrino::frmMain& main)
    : QWidget(nullptr),
      main_(main),
      picture_(launcher::BarPicture()) {
  // Out of the taskbar, yet no tool window: a window manager keeps a program's tool windows in
  // front of all its other windows (Mutter, xfwm4), and the bar would cover the Actions window it
  // opens.
  platform::SetFrame(this,
                     {.border = platform::FormFrame::Border::None, .showInTaskbar = false, .standsAlone = true});
  setAttribute(Qt::WA_QuitOnClose, false);
  setCursor(Qt::SizeAllCursor);
  QPalette back = palette();
  back.setBrush(QPalette::Window, QPixmap::fromImage(picture_));
  setPalette(back);
  setAutoFillBackground(true);
  resize(picture_.size());
  Place(this, -kExpandedWidth, 0, kExpandedWidth, 645);

  Shape[1] = new QFrame(this);
  Place(Shape[1], 142, 142, 370, 370);
  Image1 = new QLabel(this);
  Image1->setPixmap(launcher::IconPicture());
  Image1->setToolTip("Tavrino");
  Image1->setCursor(Qt::PointingHandCursor);
  Place(Image1, 165, 165, 300, 300);
  const struct { int index, left, top, width, height; const char* caption; } buttons[] = {
      {0, 720, 175, 915, 285, "Reminder"}, {3, 1730, 215, 250, 250, "M"}, {4, 2000, 215, 250, 250, "S"},
      {1, 2500, 175, 855, 285, "Editor"},  {2, 3650, 175, 855, 285, "Actions"}};
  Shape[0] = new QFrame(this);
  Place(Shape[0], 3620, 150, 910, 345);
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  font.setBold(true);
  for (auto b : buttons) {
    QPushButton* button = btnd[b.index] = new QPushButton(b.caption, this);
    Place(button, b.left, b.top, b.width, b.height);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        "QPushButton{background:rgb(220,236,220);color:rgb(0,48,0);border:1px solid rgb(0,90,0);border-radius:3px;padding:0px;}"
        "QPushButton:pressed{background:rgb(170,210,170);}"
        "QPushButton:disabled{color:rgb(140,150,140);background:rgb(200,206,200);}");
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, i = b.index] { btnd_Click(i); });
  }
  btnd[3]->setToolTip("Calmoro for records: 'Special day' and 'Each year'");
  btnd[4]->setToolTip("Slide Show");
  btnd[4]->setEnabled(false);
  for (QFrame* f : Shape) {
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->hide();
  }
  Image1->installEventFilter(this);

  Timer1.setInterval(8000);
  connect(&Timer1, &QTimer::timeout, this, &frmTestOnly::Timer1_Tick);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, [this] {
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && ++settleRounds_ < kSettleRoundsMax) {
      settle_.start();
      return;
    }
    systemMove_ = false;
    MoveFormEnded(platform::FormPlace(this));
  });
  platform::OnActivate(this, [this] { Form_Activate(); }, platform::ActivationByPress::Ignored);
}

bool frmTestOnly::Expanded() const { return width() >= TwipsToPixels(kExpandedWidth); }

// The bar opens and closes where the user put it: the window manager may have pushed the open bar
// aside to keep it whole on the screen, and after the window manager first framed the bar Qt may
// hold a place of the frame's making, which a bare resize would send back.
void frmTestOnly::StandAtRest(int widthTwips) { setGeometry(QRect(rest_, QSize(TwipsToPixels(widthTwips), height()))); }

void frmTestOnly::Form_Activate() {
  platform::ShapeWidgetToPicture(*this, picture_);
  // Kept on the screen, as after a drag: a place saved on a larger screen would leave no way back
  // to Tavrino. The saved place itself is left for the next drag to renew.
  const QPoint p = common::ClampToScreen(common::SettingInt("fmenul"), common::SettingInt("fmenut"),
                                         kCollapsedWidth, PixelsToTwips(height()));
  rest_ = {TwipsToPixels(p.x()), TwipsToPixels(p.y())};
  StandAtRest(kCollapsedWidth);
}

void frmTestOnly::showEvent(QShowEvent* event) {
  // The first showing is an activation even where the window system hands the bar no focus.
  Form_Activate();
  QWidget::showEvent(event);
}

void frmTestOnly::Image1_Click() {
  if (Expanded()) {
    StandAtRest(kCollapsedWidth);
    Timer1.start();
    return;
  }
  const bool records = !main_.Engine().TodayList().isEmpty();
  btnd[4]->setEnabled(records);
  btnd[4]->setToolTip(records ? "Slide Show" : QString());
  StandAtRest(kExpandedWidth);
  Timer1.stop();
}

void frmTestOnly::Timer1_Tick() {
  StandAtRest(kCollapsedWidth);
  Timer1.stop();
}

void frmTestOnly::btnd_Click(int index) {
  Timer1.start();  // the bar collapses 8000 ms after the last button
  const LauncherAction& action = ActionOf(index);
  if (action.program) {
    // Nothing closes and nothing waits for a program that did not start; the user has been told.
    if (!main_.Start(action.program)) return;
    main_.HideBoth();
  } else {
    HideOnClose = -1;
    // Placed while hidden: a window moved right after its show is placed before the window manager
    // has framed it, so its client area, not its frame, would land on the place.
    main_.pPosition();
    main_.show();
    main_.Calendar->show();
    // The click was the user's: the window comes in front with the keys, though the window manager
    // would leave them where they were (with a program the bar started, or with a reminder).
    main_.raise();
    main_.activateWindow();
  }
  for (const QString& other : action.closes) CloseProgram(other);
}

void frmTestOnly::MoveForm() {
  QWindow* window = windowHandle();
  systemMove_ = window && window->startSystemMove();
  manualMove_ = !systemMove_;
  settleRounds_ = 0;
  if (systemMove_) settle_.start();
}

void frmTestOnly::MoveFormEnded(const QPoint& at) {
  const QPoint p = common::ClampToScreen(at.x(), at.y(), PixelsToTwips(width()), PixelsToTwips(height()));
  rest_ = {TwipsToPixels(p.x()), TwipsToPixels(p.y())};
  move(rest_);
  if (!platform::WindowPlacesKnown()) return;  // no place was told: the saved one stays
  SettingsChanges().Set("fmenul", QString::number(p.x())).Set("fmenut", QString::number(p.y())).Write();
}

void frmTestOnly::mousePressEvent(QMouseEvent* event) {
  grip_ = event->globalPosition().toPoint() - pos();
  held_ = true;
}

// The window manager's move starts only once the mouse really drags: started by a press, a click
// released before the window manager took hold of the pointer would leave the bar glued to it.
void frmTestOnly::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->globalPosition().toPoint();
  if (held_ && (at - grip_ - pos()).manhattanLength() >= QApplication::startDragDistance()) {
    held_ = false;
    MoveForm();
  }
  if (manualMove_) move(at - grip_);
}

void frmTestOnly::mouseReleaseEvent(QMouseEvent* event) {
  if (held_) {  // a click without a drag: the bar rests where it is
    held_ = false;
    MoveFormEnded({PixelsToTwips(x()), PixelsToTwips(y())});
    return;
  }
  if (!manualMove_) return;
  manualMove_ = false;
  const QPoint at = event->globalPosition().toPoint() - grip_;
  MoveFormEnded({PixelsToTwips(at.x()), PixelsToTwips(at.y())});
}

void frmTestOnly::moveEvent(QMoveEvent* event) {
  if (systemMove_) settle_.start();
  QWidget::moveEvent(event);
}

void frmTestOnly::closeEvent(QCloseEvent* event) {
  // The bar is Tavrino's only face while its windows are hidden: a close request from the window
  // system (Alt+F4) must not leave it running unseen. It goes only with the program.
  if (main_.Ended()) event->accept();
  else event->ignore();
}

bool frmTestOnly::Image1Event(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      doubleClicked_ = event->type() == QEvent::MouseButtonDblClick;
      if (mouse->button() == Qt::RightButton) {
        main_.Tray->mnuInfo->setText(main_.Label[4]->text());
        main_.Tray->mnuMenu->popup(mouse->globalPosition().toPoint());
      } else {
        Place(Image1, 185, 185, 300, 300);  // pressed
      }
      return true;
    case QEvent::MouseButtonRelease: {
      // Over the icon in either of its places: the pressed look moves it under the pointer.
      const QPoint at = Image1->mapToParent(mouse->position().toPoint());
      const QRect pressed = Image1->geometry();
      Place(Image1, 165, 165, 300, 300);
      if (mouse->button() == Qt::LeftButton && !doubleClicked_ && (pressed | Image1->geometry()).contains(at))
        Image1_Click();
      doubleClicked_ = false;
      return true;
    }
    default:
      return false;
  }
}

bool frmTestOnly::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1) return Image1Event(event) || QWidget::eventFilter(watched, event);
  const bool rightDown = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
                         static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
  if (rightDown) {
    main_.Tray->mnuStopStartAct->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
