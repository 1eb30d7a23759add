// The calendar window shared by Tavrino and Notebook, and the routine that shows a picked date.
#include "dayview/cal.h"

#include <QLabel>
#include <QTreeWidget>

#include "common/EscKey.h"
#include "common/HelpKey.h"
#include "common/ScreenPlace.h"
#include "common/Settings.h"
#include "dayview/CalendarDateBox.h"
#include "platform/clock.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "scheduler/DateRecords.h"

namespace {
constexpr int kExtraWidthTwips = 100;
constexpr int kExtraHeightTwips = 500;
}  // namespace

cal::cal(CalendarHost& host, QWidget* owner)
    : QWidget(owner), host_(host) {
  platform::SetFrame(this, {.controlBox = false, .showInTaskbar = false});
  setWindowTitle("Calendar");
  MonthView1 = new QCalendarWidget(this);
  MonthView1->setObjectName("MonthView1");
  // A date typed into the calendar can lie anywhere the calendar reaches.
  MonthView1->setDateRange(scheduler::FirstKeyDate(), scheduler::LastKeyDate());
  new dayview::CalendarDateBox(MonthView1);
  MonthView1->move(0, 0);
  // Both events of the system's calendar lead to the same routine; a pick raising both loads twice.
  connect(MonthView1, &QCalendarWidget::clicked, this, [this] { ShowCalendarDate(*this, host_); });
  connect(MonthView1, &QCalendarWidget::selectionChanged, this, [this] { ShowCalendarDate(*this, host_); });
  common::BindHelpKey(this);
  common::BindEscClose(this, [this] { host_.CalendarEscape(); });
  Load();
}

void cal::Load() {
  const QSignalBlocker quiet(MonthView1);
  MonthView1->setSelectedDate(platform::Now().date());
  SetPickedDayLook(true);  // a calendar loaded anew shows the timeline look, from the start too
  MonthView1->adjustSize();
  const QSize c = MonthView1->size();
  setFixedSize(c.width() + platform::TwipsToPixels(kExtraWidthTwips),
               c.height() + platform::TwipsToPixels(kExtraHeightTwips));
}

void cal::RestorePosition() {
  common::PlaceOnScreen(this, {qRound(common::SettingNumber("lpo2")), qRound(common::SettingNumber("tpo2"))});
}

void cal::SetPickedDayLook(bool timelineView) { MonthView1->setGridVisible(timelineView); }

bool cal::TypeCaption(const QString& typed, int& count) {
  if (typed.isEmpty()) return true;
  if (++count > typed.size()) {
    count = 1;
    setWindowTitle(QString());
  }
  const QString caption = windowTitle() + typed.at(count - 1);
  setWindowTitle(caption);
  if (caption != typed) return false;
  setWindowTitle("((" + typed + "))");
  MonthView1->update();
  return true;
}

void ShowCalendarDate(cal& calendar, CalendarHost& host) {
  host.SetPickedDayMode(-1);
  const QDate date = calendar.MonthView1->selectedDate();
  host.HostLabel(8)->setText(QString::number(date.dayOfWeek() % 7 + 1));  // Sunday = 1
  host.HostLabel(9)->setText(date.toString("yyyyMMdd"));
  host.HostList(3)->clear();
  host.HostList(2)->clear();
  host.poLoad22();
  host.HostList(1)->hide();
  host.HostList(2)->show();
  host.HostLabel(6)->clear();
  host.HostLabel(12)->clear();
  for (int i : {7, 11, 13, 14}) host.HostLabel(i)->hide();
  host.HostText(1)->hide();
}
