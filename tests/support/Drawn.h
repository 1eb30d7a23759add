// What a window draws, read back from its pixels: the tests that look at a window as a person would.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/units.h"

namespace drawn {

// The colour at a point of the widget as it paints itself (children included).
inline QColor PixelOf(QWidget* w, const QPoint& at) { return w->grab().toImage().pixelColor(at); }

// Whether the colour is drawn at the point or at one of its eight neighbours (a slanted line's middle
// may fall a pixel aside).
inline bool DrawnAround(const QImage& image, const QPoint& at, const QColor& colour) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (image.pixelColor(at + QPoint(dx, dy)) == colour) return true;
  return false;
}

// Whether a drawn colour is the design's colour as the style shades it (within 64 a channel); a
// button's face is shaded lighter or darker than its colour.
inline bool Shades(const QColor& drawnColour, const QColor& design) {
  return std::abs(drawnColour.red() - design.red()) <= 64 && std::abs(drawnColour.green() - design.green()) <= 64 &&
         std::abs(drawnColour.blue() - design.blue()) <= 64;
}

// The clock "hh:mm" and its caption on their own dark green, whatever colour the window takes.
inline void ExpectClockOnDarkGreen(QWidget* window, QWidget* clock, QWidget* caption) {
  const QColor darkGreen(0, 64, 0);
  EXPECT_EQ(PixelOf(clock, {1, 1}), darkGreen);
  EXPECT_EQ(PixelOf(caption, {1, 1}), darkGreen);
  EXPECT_NE(window->palette().color(QPalette::Window), darkGreen) << "the window takes fcre";
}

// The buttons the design gives no colour keep the system's face, not the window's colour.
inline void ExpectSystemFace(std::initializer_list<QPushButton*> buttons) {
  for (QPushButton* b : buttons)
    EXPECT_EQ(b->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button))
        << b->text().toStdString();
}

// A button drawn in its design colour.
inline void ExpectFace(QPushButton* button, const QColor& design) {
  EXPECT_TRUE(Shades(PixelOf(button, {4, button->height() / 2}), design)) << button->text().toStdString();
}

// The three light red lines of a message pane: left edge, right edge (11040 twips) and top edge.
inline void ExpectPaneEdges(QWidget* pane) {
  const QColor lightRed(255, 128, 128);
  const QImage image = pane->grab().toImage();
  const int right = platform::TwipsToPixels(11040), middle = platform::TwipsToPixels(1500);
  EXPECT_EQ(image.pixelColor(0, middle), lightRed) << "left edge";
  EXPECT_EQ(image.pixelColor(right, middle), lightRed) << "right edge";
  EXPECT_EQ(image.pixelColor(platform::TwipsToPixels(4000), 0), lightRed) << "top edge";
  EXPECT_NE(image.pixelColor(right / 2, middle), lightRed) << "only the edges";
}

// A row numbered 1000, the most a day holds, with a picture (drawn at the list's icon size, however
// large its pixmap) still shows its whole number in the "N" column.
inline void ExpectFourDigitNumbersFit(QTreeWidget* list) {
  list->clear();
  auto* row = new QTreeWidgetItem({"1000", "10:00", "Everyday", "10:05| Call"});
  QPixmap picture(32, 32);
  picture.fill(Qt::red);
  row->setIcon(0, QIcon(picture));
  list->addTopLevelItem(row);
  const int room = list->columnWidth(0);
  list->resizeColumnToContents(0);
  EXPECT_LE(list->columnWidth(0), room) << "the room a row numbered 1000 needs";
  list->setColumnWidth(0, room);
  list->clear();
}

// Every time of the day shows whole in the list's "Time" column (column 1): none needs more room
// than the column has.
inline void ExpectEveryTimeFits(QTreeWidget* list) {
  list->clear();
  QList<QTreeWidgetItem*> rows;
  for (int minute = 0; minute < 24 * 60; ++minute)
    rows.append(new QTreeWidgetItem({"1", QTime(minute / 60, minute % 60).toString("hh:mm"), "Everyday", "Call"}));
  list->addTopLevelItems(rows);
  int needed = 0;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    needed = std::max(needed, list->sizeHintForIndex(list->model()->index(row, 1)).width());
  EXPECT_LE(needed, list->columnWidth(1)) << "in " << list->font().family().toStdString() << " "
                                          << list->font().pointSizeF() << " pt";
  list->clear();
}

// WCAG's contrast ratio of two colours: 1 for equal ones, 21 for black on white.
inline double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace drawn
