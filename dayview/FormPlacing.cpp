// Twips placing and colours of controls.
#include "dayview/FormPlacing.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTreeWidget>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "common/DrawnLines.h"
#include "platform/units.h"

namespace dayview {
using platform::TwipsToPixels;

// Sets the window, base and button roles on a copy of the widget's palette, then writes it back.
// Background filling is turned on so the widget paints its own window colour instead of showing
// what lies beneath it.
void SetColors(QWidget* w, const QColor& back, const QColor& fore) {
  QPalette p = w->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, back);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, fore);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// Same as SetColors, but the Button and ButtonText roles are not touched.
void SetSurfaceColors(QWidget* w, const QColor& back, const QColor& fore) {
  QPalette p = w->palette();
  for (auto role : {QPalette::Window, QPalette::Base}) p.setColor(role, back);
  for (auto role : {QPalette::WindowText, QPalette::Text}) p.setColor(role, fore);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void ColourClock(QLabel* clock, QLabel* caption) {
  // The caption's text is fixed white, while the clock's text takes the application palette's
  // HighlightedText colour.
  const QColor darkGreen(0, 64, 0);
  SetColors(caption, darkGreen, Qt::white);
  SetColors(clock, darkGreen, QApplication::palette().color(QPalette::HighlightedText));
}

QFont Font(double points, bool bold, const QString& family) {
  // An empty family starts from the application font. Either way, the size and the weight below
  // override what the starting font had.
  QFont f = family.isEmpty() ? QApplication::font() : QFont(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void SetFrameColors(QFrame* frame, const QColor& border, const QColor& fill) {
  frame->setFrameShape(QFrame::Box);
  // arg(border, fill) fills %1 and %2, and arg(6) then fills the lowest remaining placeholder, %3.
  // For a red border the result is "border:1px solid #ff0000;border-radius:6px;…". The layout code
  // later rewrites this "border-radius:Npx" text.
  frame->setStyleSheet(QString("QFrame{border:1px solid %1;border-radius:%3px;background:%2;}")
                           .arg(border.name(), fill.name())
                           .arg(6));
}

void PlaceBackButton(QPushButton* button, QWidget* pane, const QString& family) {
  button->setParent(pane);
  button->setText(" Back to TimeLine");
  QFont back = Font(12, true, family);
  back.setUnderline(true);
  button->setFont(back);
  button->setStyleSheet("background: rgb(255,255,128);");
  // In twips: left 8520 plus width 2535 ends at 11055, just past the pane's right edge line at
  // 11040.
  Place(button, 8520, 0, 2535, 495);
}

void DrawPaneEdges(QWidget* pane) {
  // Twips coordinates 2280 high: right edge at x 11040, left edge at x 0, top edge at y 0. No
  // bottom edge is drawn.
  common::TwipsLines(pane, QColor(255, 128, 128),
                     {QLine(11040, 0, 11040, 2280), QLine(0, 0, 0, 2280), QLine(11040, 0, 0, 0)});
}

void SetRows(QTreeWidget* list, const QList<scheduler::DayRow>& rows) {
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  // Columns in order: number, time, kind name, stored field. The new items have no parent until
  // addTopLevelItems hands them to the list.
  for (const auto& r : rows) items.append(new QTreeWidgetItem({QString::number(r.n), r.time, r.kindName, r.field}));
  list->clear();
  list->addTopLevelItems(items);  // in one go: the view lays its rows out once, not once per row
}

}  // namespace dayview
