// The launcher bar, in its plain form: the icon, the five buttons and the two run-state frames.
#include "scheduler/frmTestOnly.h"

#include <QMouseEvent>

#include "common/Settings.h"
#include "dayview/cal.h"
#include "scheduler/TavrinoState.h"
#include "scheduler/TrayI.h"
#include "scheduler/frmMain.h"
#include "platform/process.h"
#include "platform/units.h"

namespace {
using platform::TwipsToPixels;

// Takes twips, relative to the parent widget.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
}  // namespace

frmTestOnly::frmTestOnly(frmMain& main)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), main_(main) {
  // Closing this bar does not count toward quitting the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(TwipsToPixels(4710), TwipsToPixels(645));
  Shape[1] = new QFrame(this);
  Place(Shape[1], 142, 142, 370, 370);
  Image1 = new QLabel("T", this);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setToolTip("Tavrino");
  Place(Image1, 165, 165, 300, 300);
  // `index` is the slot in btnd and kPrograms, not the order on the bar: "Editor" is slot 1 but
  // stands fourth.
  const struct { int index, left, top, width, height; const char* caption; } buttons[] = {
      {0, 720, 175, 915, 285, "Reminder"}, {3, 1730, 215, 250, 250, "M"}, {4, 2000, 215, 250, 250, "S"},
      {1, 2500, 175, 855, 285, "Editor"},  {2, 3650, 175, 855, 285, "Actions"}};
  Shape[0] = new QFrame(this);
  Place(Shape[0], 3620, 150, 910, 345);
  for (auto b : buttons) {
    btnd[b.index] = new QPushButton(b.caption, this);
    Place(btnd[b.index], b.left, b.top, b.width, b.height);
    // Filtered so a right-press on a button opens the stop/start menu.
    btnd[b.index]->installEventFilter(this);
    connect(btnd[b.index], &QPushButton::clicked, this, [this, i = b.index] { btnd_Click(i); });
  }
  btnd[3]->setToolTip("Calmoro for records: 'Special day' and 'Each year'");
  btnd[4]->setEnabled(false);
  for (QFrame* f : Shape) f->hide();
  Image1->installEventFilter(this);
  move(TwipsToPixels(common::SettingInt("fmenul")), TwipsToPixels(common::SettingInt("fmenut")));
  // Only the interval is set; the timer is not started here.
  Timer1.setInterval(8000);
}

void frmTestOnly::btnd_Click(int index) {
  static const char* const kPrograms[] = {"Notebook", "Editor", nullptr, "Calmoro", "Vistrel"};
  // Every button except slot 4 restarts main_.Timer6.
  if (index != 4) main_.Timer6.start();
  // Slot 2 has no program: it shows the main window and its calendar instead.
  if (index == 2) {
    HideOnClose = -1;
    main_.show();
    main_.pPosition();
    main_.Calendar->show();
    return;
  }
  // When the program cannot start, both windows stay shown.
  if (!platform::StartProgram(kPrograms[index])) return;
  main_.HideBoth();
}

bool frmTestOnly::eventFilter(QObject* watched, QEvent* event) {
  // A right-press on the icon opens the main menu, with the info line copied from main_.Label[4].
  // On a button it opens the stop/start menu. Returning true keeps the press from the watched
  // widget.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (watched == Image1) {
      main_.Tray->mnuInfo->setText(main_.Label[4]->text());
      main_.Tray->mnuMenu->popup(at);
    } else {
      main_.Tray->mnuStopStartAct->popup(at);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
