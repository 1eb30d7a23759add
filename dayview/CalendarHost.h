// What the calendar window needs of the main window it serves (Tavrino's Actions window, Notebook's).
#pragma once

class QLabel;
class QTextEdit;
class QTreeWidget;

class CalendarHost {
 public:
  virtual ~CalendarHost() = default;

  // The host's controls by their index, as the two main windows name them.
  virtual QLabel* HostLabel(int index) = 0;
  virtual QTreeWidget* HostList(int index) = 0;
  virtual QTextEdit* HostText(int index) = 0;

  // Loads the records of the picked day given by Label(8) and Label(9) into List(3).
  virtual void poLoad22() = 0;
  virtual void SetPickedDayMode(int mode) = 0;
  // -1 while the day list shows the picked day, else 0.
  virtual int PickedDayModeNow() const = 0;
  // Fills the message pane for the day list's selected row, from the source list (0 today, 3 the
  // picked day).
  virtual void ShowDetailsFrom(int source) = 0;

  // Keys the calendar window passes on: F1 opens the help file, Esc closes the host's main window.
  virtual void CalendarHelp() = 0;
  virtual void CalendarEscape() = 0;
};
