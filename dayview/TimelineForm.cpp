// The settings-driven look, layout, positions and main menu of the windows with a timeline.
#include "dayview/TimelineForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeWidget>

#include "common/MessageText.h"
#include "common/About.h"
#include "common/Help.h"
#include "common/INIFunctions.h"
#include "common/RunMenu.h"
#include "common/ScreenFit.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "dayview/FormPlacing.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/ViewLayout.h"

namespace dayview {
using platform::PixelsToTwips;
using platform::TwipsToPixels;

void ApplyTimelineLook(const TimelineControls& c) {
  using namespace common;
  const QFont box = SettingFont("m2font", "m2fsize", "m2bold", "m2ital");
  for (common::MessageText* t : {c.dueBox, c.paneBox}) {
    t->resize(TwipsToPixels(qRound(SettingNumber("m2width"))), t->height());
    t->setFont(box);
  }
  const QColor back0 = SettingColor("lbgc"), fore0 = SettingColor("lformc");
  const QColor back1 = SettingColor("lbgc2"), fore1 = SettingColor("lformc2");
  for (QWidget* w : std::initializer_list<QWidget*>{c.dueBox, c.dueTime, c.timeline}) SetColors(w, back0, fore0);
  for (QWidget* w : std::initializer_list<QWidget*>{c.paneBox, c.paneTime, c.day}) SetColors(w, back1, fore1);
  c.timeline->setFont(SettingFont("lfont", "lfsize", "lbold", "lital"));
  c.day->setFont(c.timeline->font());
  SetSurfaceColors(c.window, SettingColor("fcre"), Qt::white);
}

namespace {

// The lists, the panel and the commands below them, `shorter` twips shorter and higher than the
// layout has them.
void PlaceLowerControls(const TimelineControls& c, const scheduler::ViewLayout& l, int shorter) {
  SetHeight(c.timeline, l.listHeight - shorter);
  SetHeight(c.day, l.listHeight - shorter);
  SetHeight(c.shape, l.shapeHeight - shorter);
  for (QWidget* w : std::initializer_list<QWidget*>{c.addEdit, c.okey, c.count, c.paneCount})
    SetTop(w, l.buttonTop - shorter);
  SetTop(c.check, l.checkTop - shorter);
}

}  // namespace

void ApplyTimelineLayout(const TimelineControls& c) {
  const scheduler::ViewLayout l =
      scheduler::LayoutFor(common::SettingText("fsrebig") == "1", platform::ScreenHeightTwips());
  if (l.atTop) platform::PlaceForm(c.window, {platform::FormPlace(c.window).x(), 0});
  c.window->setFixedWidth(TwipsToPixels(scheduler::kViewWidth));
  c.shape->setStyleSheet(c.shape->styleSheet().replace(QRegularExpression("border-radius:\\d+px"),
                                                       l.roundedShape ? "border-radius:6px" : "border-radius:0px"));
  // The window ends 600 twips above the screen's bottom; under a title bar taller than the one the
  // layout was drawn for, the lists give up what the panel and the check box, whole, need of the
  // client area, with the panel's side margin below them.
  platform::DecideByFrame(c.window, "layout", [c, l] {
    PlaceLowerControls(c, l, 0);
    const int frame = platform::FormSize(c.window).height() - PixelsToTwips(c.window->height());
    const int lowest = std::max(c.shape->geometry().bottom(), c.check->geometry().bottom()) + 1 + c.shape->x();
    const int room = l.height - frame;
    const int shorter = std::clamp(PixelsToTwips(lowest) - room, 0, l.listHeight / 2);
    PlaceLowerControls(c, l, shorter);
    const int needed = std::max(c.shape->geometry().bottom(), c.check->geometry().bottom()) + 1 + c.shape->x();
    platform::SetFrameHeight(c.window, l.height, needed);
  });
  common::FitToScreen(c.window);
  const int left0 = scheduler::CentredLeft(scheduler::kViewWidth, PixelsToTwips(c.dueBox->width()));
  c.dueBox->move(TwipsToPixels(left0), c.dueBox->y());
  c.paneBox->move(TwipsToPixels(left0 - 120), c.paneBox->y());
  // A box's time stands over its left edge, also while it shows when the settings change.
  c.dueTime->move(c.dueBox->x(), c.dueTime->y());
  c.paneTime->move(c.paneBox->x(), c.paneTime->y());
}

void AddTimelinePositions(SettingsChanges& changes, const QWidget* window, const QWidget* calendar) {
  common::AddPlace(changes, window, "lpo", "tpo");
  common::AddPlace(changes, calendar, "lpo2", "tpo2");
}

MainMenu BuildMainMenu(QWidget* owner, const QString& runName, int helpBlanks, int exitBlanks) {
  MainMenu m;
  m.mnuMenu = new QMenu("Menu", owner);
  m.mnuActivate = m.mnuMenu->addAction("Activate when Windows start");
  common::BindRunMenu(m.mnuMenu, m.mnuActivate, runName);
  m.mnuSett = m.mnuMenu->addAction("Settings");
  m.mnuAbout = m.mnuMenu->addAction("About");
  m.mnuHelp = m.mnuMenu->addAction("Help" + QString(helpBlanks, ' ') + "(F1)");
  m.mnuMenu->addSeparator();
  m.mnuExit = m.mnuMenu->addAction("Exit" + QString(exitBlanks, ' ') + "(esc)");
  common::BindAboutItem(m.mnuAbout);
  QObject::connect(m.mnuHelp, &QAction::triggered, owner, [] { common::ShowHelp(); });
  return m;
}

}  // namespace dayview
