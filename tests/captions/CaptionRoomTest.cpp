// The measure of the caption test against what the controls really draw: at the narrowest width the
// measure accepts, every letter of the caption is on screen, and a few pixels less cut it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "editor/XPButton.h"
#include "tests/captions/CaptionRoom.h"

namespace {

const QColor kInk(255, 0, 0);

bool IsInk(QRgb p) { return qRed(p) - std::max(qGreen(p), qBlue(p)) > 90; }

// The columns and rows of `area` that carry the caption's red ink.
QRect InkBounds(const QImage& image, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (IsInk(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The caption's own ink, drawn alone in the control's font with room to spare.
QSize WholeInk(const QString& text, const QFont& font, int wrapWidth) {
  QImage image(2000, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(kInk);
  const int flags = Qt::AlignLeft | Qt::AlignTop | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
  p.drawText(QRect(10, 10, wrapWidth > 0 ? wrapWidth : 1900, 580), flags, text);
  p.end();
  return InkBounds(image).size();
}

void PaintInk(QWidget* w) {
  QPalette pal = w->palette();
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) pal.setColor(role, kInk);
  w->setPalette(pal);
  for (QWidget* child : w->findChildren<QWidget*>()) child->setPalette(pal);
}

struct Kind {
  const char* name;
  // The control holding `text`, sized `size` (width and height).
  std::function<std::unique_ptr<QWidget>(const QString& text, QSize size)> make;
  bool wraps = false;  // shrinking the height instead of the width
  int height = 24;     // the height while the width shrinks; the width while the height shrinks
  // How much less room surely cuts ink: a block centred in a low control first loses blank leading.
  int cutBelow = 4;
  // The width the caption wraps to in the control, 0 for one line.
  int wrapWidth() const { return wraps ? height : 0; }
};

template <typename T>
std::unique_ptr<QWidget> Sized(std::unique_ptr<T> w, QSize size) {
  w->resize(size);
  return w;
}

const Kind kKinds[] = {
    {"label", [](const QString& t, QSize s) { return Sized(std::make_unique<QLabel>(t), s); }},
    {"centred label",
     [](const QString& t, QSize s) {
       auto l = std::make_unique<QLabel>(t);
       l->setAlignment(Qt::AlignCenter);
       return Sized(std::move(l), s);
     }},
    {"framed label",
     [](const QString& t, QSize s) {
       auto l = std::make_unique<QLabel>(t);
       l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
       return Sized(std::move(l), s);
     }},
    {"wrapped label",
     [](const QString& t, QSize s) {
       auto l = std::make_unique<QLabel>(t);
       l->setWordWrap(true);
       l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
       return Sized(std::move(l), s);
     },
     true, 90},
    {"push button", [](const QString& t, QSize s) { return Sized(std::make_unique<QPushButton>(t), s); }},
    {"coloured push button",
     [](const QString& t, QSize s) {
       auto b = std::make_unique<QPushButton>(t);
       b->setStyleSheet("background: rgb(224, 224, 224);");
       return Sized(std::move(b), s);
     }},
    {"check box", [](const QString& t, QSize s) { return Sized(std::make_unique<QCheckBox>(t), s); }},
    {"option box", [](const QString& t, QSize s) { return Sized(std::make_unique<QRadioButton>(t), s); }},
    {"group title",
     [](const QString& t, QSize s) { return Sized(std::make_unique<QGroupBox>(t), QSize(s.width(), 60)); }},
    {"tab title",
     [](const QString& t, QSize s) {
       auto bar = std::make_unique<QTabBar>();
       bar->setElideMode(Qt::ElideRight);
       bar->addTab(t);
       return Sized(std::move(bar), s);
     }},
    {"column header",
     [](const QString& t, QSize s) {
       auto tree = std::make_unique<QTreeWidget>();
       tree->setHeaderLabels({t, " "});
       tree->header()->setStretchLastSection(false);
       tree->setColumnWidth(0, s.width());
       return Sized(std::move(tree), QSize(s.width() + 100, 80));
     }},
    {"drop-down list",
     [](const QString& t, QSize s) {
       auto box = std::make_unique<QComboBox>();
       box->addItem(t);
       return Sized(std::move(box), s);
     }},
    {"flat button",
     [](const QString& t, QSize s) {
       auto b = std::make_unique<XPButton>(t);
       b->setForeColor(kInk);
       b->setForeHover(kInk);
       return Sized(std::move(b), s);
     },
     true, 60, 8},
};

class CaptionRoom : public ::testing::TestWithParam<Kind> {
 protected:
  std::unique_ptr<QWidget> Make(const QString& text, int extent) {
    const Kind& k = GetParam();
    auto w = k.make(text, k.wraps ? QSize(k.height, extent) : QSize(extent, k.height));
    PaintInk(w.get());
    w->show();
    QCoreApplication::processEvents();
    return w;
  }
  bool Fits(const QString& text, int extent) {
    auto w = Make(text, extent);
    for (const captions::Caption& c : captions::CaptionsOf(w.get()))
      if (c.text == text) return c.Fits();
    ADD_FAILURE() << "no caption " << text.toStdString();
    return false;
  }
  // Whether every column (or, for wrapped captions, every row) of the caption's ink is drawn.
  bool DrawnWhole(const QString& text, int extent) {
    auto w = Make(text, extent);
    const QSize whole = WholeInk(text, w->font(), GetParam().wrapWidth());
    QRect area;
    // The drop-down arrow is drawn in the caption's colour: only the box's text field counts.
    if (auto* combo = qobject_cast<QComboBox*>(w.get())) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      area = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w.get())) area = tree->header()->geometry();
    const QImage shot = w->grab().toImage();
    const QSize drawn = InkBounds(shot, area).size();
    lastInk = QString("drawn %1x%2 of %3x%4").arg(drawn.width()).arg(drawn.height()).arg(whole.width()).arg(whole.height());
    // Centred text lands on half pixels: its antialiased ink may lose one faint column.
    return drawn.width() >= whole.width() - 1 && drawn.height() >= whole.height() - 1;
  }
  QString lastInk;
};

TEST_P(CaptionRoom, TheNarrowestRoomAcceptedShowsTheWholeCaptionAndLessCutsIt) {
  for (const QString text : {"Change Selected", "Each last day of month minus >>> gypsy"}) {
    int narrowest = 600;
    while (narrowest > 0 && Fits(text, narrowest - 1)) --narrowest;
    ASSERT_GT(narrowest, 0);
    ASSERT_LT(narrowest, 600);
    EXPECT_TRUE(DrawnWhole(text, narrowest)) << text.toStdString() << " at " << narrowest << ": " << lastInk.toStdString();
    EXPECT_FALSE(DrawnWhole(text, narrowest - GetParam().cutBelow))
        << text.toStdString() << " at " << narrowest - GetParam().cutBelow << ": " << lastInk.toStdString();
    // A wrapped caption may take one more letter on a line it already has.
    if (!GetParam().wraps) EXPECT_FALSE(Fits(text + "e", narrowest)) << "one letter more";
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, CaptionRoom, ::testing::ValuesIn(kKinds), [](const auto& info) {
  return QString(info.param.name).replace(' ', '_').replace('-', '_').toStdString();
});

}  // namespace
