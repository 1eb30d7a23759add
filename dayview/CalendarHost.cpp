// The day browser shared by the windows that host the calendar.
#include "dayview/CalendarHost.h"

#include <QTreeWidget>

#include "dayview/DayListRows.h"

void CalendarHost::ShowRecordDetails(int index) {
  // Only the timeline (1) and the day list (2) react, and only while that list has rows; any other
  // case leaves the pane as it is.
  if ((index != 1 && index != 2) || HostList(index)->topLevelItemCount() == 0) return;
  if (index == 2) {
    // -1 means the day list holds the picked day, so the details come from list 3.
    ShowDetailsFrom(PickedDayModeNow() == -1 ? 3 : 0);
    return;
  }
  SetPickedDayMode(0);
  dayview::OpenTimelineInDayList(HostList(1), HostList(2), HostList(0));
  ShowDetailsFrom(0);
}

void CalendarHost::ClickRow(int index, int n, std::pair<int, QIcon> clicked, std::pair<int, QIcon> other) {
  if (HostList(index)->topLevelItemCount() == 0) return;
  ShowRecordDetails(index);
  if (n != 0) dayview::MarkClicked(HostList(2), n, std::move(clicked), std::move(other));
}
