#include "common/MainShell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include "common/About.h"
#include "common/EscKey.h"
#include "common/Help.h"
#include "common/ListRows.h"
#include "common/MinuteClock.h"
#include "common/HelpKey.h"
#include "common/INIFunctions.h"
#include "common/RunMenu.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/termsignal.h"
#include "platform/units.h"
#include "platform/windowframe.h"

namespace common {

void SetUpMainWindow(QWidget* form, const QString& title, int widthTwips, int heightTwips) {
  form->setWindowTitle(title);
  platform::SetFrame(form, {});
  form->setFixedSize(platform::TwipsToPixels(widthTwips), platform::TwipsToPixels(heightTwips));
  form->setAutoFillBackground(true);
}

std::tuple<QMenu*, QAction*> BeginMenu(QWidget* form) {
  auto* menu = new QMenu("Menu", form);
  QAction* activate = menu->addAction("Activate when Windows start");
  BindRunMenu(menu, activate, "Tavrino");
  return {menu, activate};
}

std::tuple<QAction*, QAction*, QAction*, QPushButton*> EndMenu(QMenu* menu, QWidget* form) {
  QAction* about = menu->addAction("About");
  BindAboutItem(about);
  QAction* help = AddHelpItem(menu, 28);
  menu->addSeparator();
  QAction* exit = AddExitItem(menu, form, 29);
  return {about, help, exit, MakeMenuButton(form, menu)};
}

QPushButton* MakeMenuButton(QWidget* form, QMenu* menu) {
  auto* button = new QPushButton("Menu", form);
  button->setStyleSheet("background: #80ff80;");
  button->setGeometry(0, 0, platform::TwipsToPixels(615), platform::TwipsToPixels(255));
  QObject::connect(button, &QPushButton::clicked, form,
                   [form, button, menu] { menu->popup(form->mapToGlobal(QPoint(0, button->height()))); });
  return button;
}

QAction* AddHelpItem(QMenu* menu, int blanks) {
  QAction* item = menu->addAction("Help" + QString(blanks, ' ') + "(F1)");
  QObject::connect(item, &QAction::triggered, menu, [] { ShowHelp(); });
  return item;
}

QAction* AddExitItem(QMenu* menu, QWidget* form, int blanks) {
  QAction* item = menu->addAction("Exit" + QString(blanks, ' ') + "(esc)");
  QObject::connect(item, &QAction::triggered, form, &QWidget::close);
  return item;
}

void BindMainKeys(QWidget* form) {
  BindHelpKey(form);
  BindEscClose(form);
}

QTimer* StartClock(QWidget* form, QLabel* clock, std::function<void()> minuteTick) {
  auto* timer = new QTimer(form);
  auto* minutes = new MinuteClock(timer, [clock, minuteTick] {
    const QString now = platform::Now().toString("hh:mm");
    if (clock->text() == now) return;
    clock->setText(now);
    if (minuteTick) minuteTick();
  });
  minutes->Start();
  return timer;
}

QTimer* MakeTimer(QWidget* form, int ms, std::function<void()> tick) {
  auto* timer = new QTimer(form);
  timer->setInterval(ms);
  QObject::connect(timer, &QTimer::timeout, form, std::move(tick));
  return timer;
}

bool StartEditor() {
  if (platform::StartProgram("Editor")) return true;
  platform::MsgBox("The program \"Editor\" could not be started.", std::nullopt, QMessageBox::Ok, QMessageBox::Warning);
  return false;
}

void CloseOthersAndQuit(QWidget* form) {
  // Hidden, they are not asked to close again by quit(), which a settings dialog would refuse.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != form && w->isVisible()) w->hide();
  QCoreApplication::quit();
}

void EndOnTerminateRequest(QWidget* form) {
  platform::OnTerminateRequest([form] {
    SetEndingOnRequest();
    form->close();  // while a close of the user's is under way, this one adds nothing
    QCoreApplication::exit(0);
  });
}

ReleaseList::ReleaseList(QWidget* parent) : QTreeWidget(parent) { common::ShowShortRows(this); }

void ReleaseList::mouseReleaseEvent(QMouseEvent* e) {
  QTreeWidget::mouseReleaseEvent(e);
  if (clicked) clicked();
}

void ReleaseList::keyPressEvent(QKeyEvent* e) {
  pressedHere_.insert(e->key());
  QTreeWidget::keyPressEvent(e);
}

void ReleaseList::keyReleaseEvent(QKeyEvent* e) {
  QTreeWidget::keyReleaseEvent(e);
  // Every key pressed here shows a record when released (an arrow that moved the row, Space that
  // selected it). The Tab that brought the focus here, which makes the first row current by itself,
  // was pressed in the box the user was typing in: what was typed stays.
  if (pressedHere_.remove(e->key()) && keyReleased) keyReleased();
}

void ReleaseList::focusOutEvent(QFocusEvent* e) {
  pressedHere_.clear();  // a key released elsewhere
  QTreeWidget::focusOutEvent(e);
}

}  // namespace common
