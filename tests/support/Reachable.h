// Tabbing through a form as a keyboard user does: which commands (push buttons, tabs) the focus
// reaches, and whether each lies in sight, unclipped by the window, when it has the focus.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include "common/ScreenFit.h"

namespace support {

// Fits the form to a screen of `room`, as its own fit does on such a screen, and expects it whole
// within it.
inline void ExpectFitsRoom(QWidget* form, QSize room) {
  common::FitToRoom(form, room);
  EXPECT_TRUE(QRect(QPoint(), room).contains(form->rect())) << form->width() << "x" << form->height();
}

// The rectangle `r` of `w` is whole in the window, clipped by no parent (a scroll area's viewport
// included).
inline bool InSight(const QWidget* w, QRect r) {
  QRect seen = r;
  for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) {
    r.translate(p->pos());
    seen = seen.translated(p->pos()) & p->parentWidget()->rect();
  }
  return !r.isEmpty() && seen == r;
}

// The text of a command: a push button's, or the caption of a flat button the program draws
// itself; empty for anything else.
inline QString CommandText(const QWidget* w) {
  if (auto* b = qobject_cast<const QPushButton*>(w)) return b->text().trimmed();
  return w->property("Caption").toString().trimmed();
}

struct Reach {
  QStringList reached;  // the text of each command the focus reached
  QStringList outOfSight;  // and of those that had the focus out of sight
};

// Shows and activates the form, then presses Tab until the focus comes back to where it started
// (at most `presses` times); on a tab strip it goes through every tab with the right arrow key.
inline Reach TabThrough(QWidget* form, int presses = 150) {
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form);
  QApplication::processEvents();
  Reach reach;
  auto note = [&](const QString& text, bool inSight) {
    if (!reach.reached.contains(text)) reach.reached << text;
    if (!inSight && !reach.outOfSight.contains(text)) reach.outOfSight << text;
  };
  QWidget* first = nullptr;
  for (int i = 0; i < presses; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (!now) continue;
    if (now == first) break;
    if (!first) first = now;
    if (auto* bar = qobject_cast<QTabBar*>(now)) {
      const int start = bar->currentIndex();
      for (int t = 0; t < bar->count(); ++t) QTest::keyClick(bar, Qt::Key_Left);
      for (int t = 0; t < bar->count(); ++t) {
        if (t > 0) QTest::keyClick(bar, Qt::Key_Right);
        note(bar->tabText(bar->currentIndex()).trimmed(), InSight(bar, bar->tabRect(bar->currentIndex())));
      }
      while (bar->currentIndex() > start) QTest::keyClick(bar, Qt::Key_Left);
    } else if (const QString text = CommandText(now); !text.isEmpty()) {
      note(text, InSight(now, now->rect()));
    }
  }
  return reach;
}

// The text of every command the form shows that Tab may reach.
inline QStringList CommandsShown(const QWidget* form) {
  QStringList shown;
  for (const QWidget* w : form->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !CommandText(w).isEmpty())
      shown << CommandText(w);
  return shown;
}

// Every command the form shows, `needed` among them, is reached by Tab and in sight when it has
// the focus.
inline void ExpectEveryCommandInSight(QWidget* form, const QStringList& needed = {}) {
  const QStringList commands = CommandsShown(form);
  for (const QString& command : needed) EXPECT_TRUE(commands.contains(command)) << command.toStdString();
  const Reach reach = TabThrough(form);
  for (const QString& command : commands) EXPECT_TRUE(reach.reached.contains(command)) << command.toStdString();
  EXPECT_EQ(reach.outOfSight.join(", ").toStdString(), "") << "had the focus out of sight";
}

}  // namespace support
