// The box in which a date is typed into a month calendar.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QCalendarWidget;
class QLabel;

namespace dayview {

// Digits typed into the calendar's days open a small framed box at the calendar's foot that shows
// them as a date; Enter, or a pause of kTakeAfterMs, picks the date they spell (TypedDate), and
// keys that spell none are refused with a beep, the calendar keeping its date. In the box Backspace
// takes back a key and Esc closes it unused, without the Esc reaching the window; any other key
// closes it unused and goes on to the calendar.
class CalendarDateBox : public QObject {
 public:
  static constexpr int kTakeAfterMs = 1500;

  explicit CalendarDateBox(QCalendarWidget* calendar);

  bool IsOpen() const { return !typed_.isEmpty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Type(const QString& keys);
  void Take();
  void Close();

  QCalendarWidget* calendar_;
  QLabel* box_;
  QTimer pause_;
  QString typed_;
};

}  // namespace dayview
