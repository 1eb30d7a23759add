#include "common/ScreenFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/framenotice.h"
#include "platform/units.h"
#include "platform/windowframe.h"

namespace common {
namespace {

constexpr char kAreaName[] = "ScreenFitArea";

class FitArea : public QScrollArea {
 public:
  explicit FitArea(QWidget* form) : QScrollArea(form) {
    setObjectName(kAreaName);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    auto* page = new QWidget;
    page->setObjectName("ScreenFitPage");
    page->setAutoFillBackground(true);
    setWidget(page);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
  }

  QSize design, fitted;

  // Moves the form's own controls onto the page, each at its place, shown or hidden as it was.
  void Adopt(QWidget* form) {
    QPointer<QWidget> focus = form->focusWidget();
    const QObjectList children = form->children();  // a copy: each move takes a child out of the form's list
    for (QObject* o : children) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w == this || w->isWindow()) continue;
      const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
      w->setParent(widget());
      w->setVisible(!hidden);
      for (QTabBar* bar : w->findChildren<QTabBar*>()) FollowTabs(bar);
      if (auto* bar = qobject_cast<QTabBar*>(w)) FollowTabs(bar);
    }
    if (focus) focus->setFocus();
  }

 protected:
  // The form's keys (arrows, Page Up, Home …) stay the form's: the focus leads the scrolling.
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  // Tab shows what it reached as any focus does (a scroll area's own way shows a tab strip's start
  // rather than its current tab).
  bool focusNextPrevChild(bool next) override {
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    if (moved) Follow(focusWidget());
    return moved;
  }

 private:
  void FollowTabs(QTabBar* bar) {
    connect(bar, &QTabBar::currentChanged, this, [this, bar] {
      if (bar->hasFocus()) Follow(bar);
    });
  }

  void Follow(QWidget* now) {
    if (!now || !widget()->isAncestorOf(now)) return;
    if (auto* bar = qobject_cast<QTabBar*>(now); bar && bar->currentIndex() >= 0) {
      const QRect tab = bar->tabRect(bar->currentIndex());
      const QPoint centre = bar->mapTo(widget(), tab.center());
      ensureVisible(centre.x(), centre.y(), tab.width() / 2 + 2, tab.height() / 2 + 2);
      return;
    }
    ensureWidgetVisible(now, 4, 4);
  }
};

// The size that shows the most of the page in the room, a scroll bar taking its place along a
// side that is cut.
QSize Fitted(QSize design, QSize room, int bar) {
  QSize fitted = design.boundedTo(room);
  for (int pass = 0; pass < 2; ++pass) {
    if (fitted.width() < design.width()) fitted.setHeight(std::min(design.height() + bar, room.height()));
    if (fitted.height() < design.height()) fitted.setWidth(std::min(design.width() + bar, room.width()));
  }
  return fitted;
}

}  // namespace

void FitToRoom(QWidget* form, QSize room) {
  auto* area = form->findChild<FitArea*>(kAreaName, Qt::FindDirectChildrenOnly);
  QSize design = form->size();
  if (area) {  // a side the form left as it was keeps its design
    if (design.width() == area->fitted.width()) design.setWidth(area->design.width());
    if (design.height() == area->fitted.height()) design.setHeight(area->design.height());
  } else if (design.width() <= room.width() && design.height() <= room.height()) {
    return;
  } else {
    area = new FitArea(form);
  }
  area->Adopt(form);
  area->design = design;
  area->widget()->setFixedSize(design);
  area->fitted = Fitted(design, room, form->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  form->setFixedSize(area->fitted);
  area->setGeometry(QRect(QPoint(0, 0), area->fitted));
  area->show();
  // Qt keeps a hidden window's new size back until the show (as SetFrameHeight does).
  if (QWindow* window = form->windowHandle(); window && !form->isVisible()) window->resize(form->size());
}

namespace {
void FitWithFrame(QWidget* form) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize outer = platform::FormSize(form) / platform::kTwipsPerPixel;
  const QSize frame = outer - form->size();
  // At a fractional scale the frame and the screen are whole device pixels that logical ones only
  // round to: leave the rounding's room, or the frame ends a pixel past the screen.
  const qreal ratio = screen->devicePixelRatio();
  const int rounding = ratio == std::floor(ratio) ? 0 : 2;
  FitToRoom(form, screen->availableGeometry().size() - frame - QSize(rounding, rounding));
}
}  // namespace

void FitToScreen(QWidget* form) {
  FitWithFrame(form);
  // Before the form shows, a window manager may give no frame or a smaller one than the form then
  // gets (KWin tells none ahead, Mutter may tell none): the whole frame is fitted again once told,
  // or Save and Cancel would stand below a small screen.
  constexpr char kFollows[] = "screenFitFollowsFrame";
  if (form->property(kFollows).toBool()) return;
  form->setProperty(kFollows, true);
  platform::WhenFrameTold(form, [form] { FitWithFrame(form); });
}

}  // namespace common
