// The calendar window: a month calendar whose picked date becomes the host's picked day.
#pragma once
#include <QCalendarWidget>
#include <QWidget>

#include "dayview/CalendarHost.h"

class cal : public QWidget {
  Q_OBJECT
 public:
  // Owned by the host's main window when `owner` is given; it then stays above it.
  explicit cal(CalendarHost& host, QWidget* owner = nullptr);

  QCalendarWidget* MonthView1;

  // The load: the calendar on today's date, out of the picked-day look, and the window sized to the
  // calendar.
  void Load();
  // Left and top from lpo2 and tpo2, kept on the screen.
  void RestorePosition();
  // The picked-day state: false while the day list shows a picked date.
  void SetPickedDayLook(bool timelineView);
  // One step of typing `typed` into the caption, `count` being the characters typed so far; true
  // once the caption is complete: it then stands in "((" "))" and the calendar is redrawn. An empty
  // text is complete at once.
  bool TypeCaption(const QString& typed, int& count);

 private:
  CalendarHost& host_;
};

// Turns the calendar's date into the host's picked day and shows that day's records.
void ShowCalendarDate(cal& calendar, CalendarHost& host);
