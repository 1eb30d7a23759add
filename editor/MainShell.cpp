/*
 * Builds the main-window pieces the Editor shares with the other viewers: a "Menu" button that
 * pops up the given menu, the Help and Exit menu items, the Esc binding, a clock timer and one
 * step of the progress sweep. The button and the timer are created with the form as their Qt
 * parent, so the form owns them. StartClock sends minuteTick only when the shown minute changes.
 * SweepProgress is meant to be called on each tick of Tp, and it enables the form again when the
 * sweep ends.
 */
#include "editor/MainShell.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "common/EscKey.h"
#include "common/Help.h"
#include "platform/clock.h"
#include "platform/units.h"

namespace editor {

QPushButton* MakeMenuButton(QWidget* form, QMenu* menu) {
  auto* button = new QPushButton("Menu", form);
  button->setStyleSheet("background: #80ff80;");
  // The size is given in twips and converted to pixels for the screen.
  button->setGeometry(0, 0, platform::TwipsToPixels(615), platform::TwipsToPixels(255));
  QObject::connect(button, &QPushButton::clicked, form,
                   [form, button, menu] { menu->popup(form->mapToGlobal(QPoint(0, button->height()))); });
  return button;
}

QAction* AddHelpItem(QMenu* menu, int blanks) {
  // The blanks pad the gap, so 3 blanks give "Help   (F1)".
  QAction* item = menu->addAction("Help" + QString(blanks, ' ') + "(F1)");
  QObject::connect(item, &QAction::triggered, menu, [] { common::ShowHelp(); });
  return item;
}

QAction* AddExitItem(QMenu* menu, QWidget* form, int blanks) {
  QAction* item = menu->addAction("Exit" + QString(blanks, ' ') + "(esc)");
  QObject::connect(item, &QAction::triggered, form, &QWidget::close);
  return item;
}

void BindEscClose(QWidget* form) { common::BindEscClose(form); }

QTimer* StartClock(QWidget* form, QLabel* clock, std::function<void()> minuteTick) {
  auto* timer = new QTimer(form);
  // A 10 ms poll notices a new minute quickly. The text compare makes the first tick count as a
  // change too, unless the label already shows the current time.
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, clock, [clock, minuteTick] {
    const QString now = platform::Now().toString("hh:mm");
    if (clock->text() == now) return;
    clock->setText(now);
    if (minuteTick) minuteTick();
  });
  timer->start();
  return timer;
}

void SweepProgress(QWidget* form, QProgressBar* prog1, QTimer* Tp) {
  prog1->setValue(prog1->value() + 1);
  // Each call adds one, so a sweep from 0 ends after 100 ticks of Tp.
  if (prog1->value() < 100) return;
  prog1->setValue(0);
  Tp->stop();
  form->setEnabled(true);
  prog1->hide();
}

}  // namespace editor
