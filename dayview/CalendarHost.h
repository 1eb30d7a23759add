// What the calendar window needs of the main window it serves (Tavrino's Actions window, Notebook's),
// and the day browser those two windows share: clicks and keys on the timeline and the day list.
#pragma once
#include <QIcon>
#include <utility>

#include "common/MessageText.h"

class QLabel;
class QTreeWidget;

class CalendarHost {
 public:
  virtual ~CalendarHost() = default;

  // The host's controls by their index, as the two main windows name them.
  virtual QLabel* HostLabel(int index) = 0;
  virtual QTreeWidget* HostList(int index) = 0;
  virtual common::MessageText* HostText(int index) = 0;

  // Loads the records of the picked day given by Label(8) and Label(9) into List(3).
  virtual void poLoad22() = 0;
  virtual void SetPickedDayMode(int mode) = 0;
  // -1 while the day list shows the picked day, else 0.
  virtual int PickedDayModeNow() const = 0;
  // Fills the message pane for the day list's selected row, from the source list (0 today, 3 the
  // picked day).
  virtual void ShowDetailsFrom(int source) = 0;

  // Esc in the calendar window closes the host's main window.
  virtual void CalendarEscape() = 0;

  // A key on the timeline (1) or the day list (2): a timeline row opens the timeline in the day list
  // and leaves the picked-day mode; the pane then shows the day list's row, from the picked day's
  // list while the day list shows it, else from today's.
  void List_KeyUp(int index) { ShowRecordDetails(index); }
  void ShowRecordDetails(int index);
  void ShowTodayDetails() { ShowDetailsFrom(0); }
  void ShowPickedDayDetails() { ShowDetailsFrom(3); }

 protected:
  // A click: the pane as for a key, then the day list marks the clicked row, numbered `n` (0 for
  // none), with `clicked` and every other row with `other`.
  void ClickRow(int index, int n, std::pair<int, QIcon> clicked, std::pair<int, QIcon> other);
};
