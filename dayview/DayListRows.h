// The day list behind the timeline, as both windows with a timeline work it: copying rows into it,
// marking the clicked row and selecting the records of one time.
#pragma once
#include <QIcon>
#include <QString>
#include <functional>
#include <utility>

#include "scheduler/DateRecords.h"

class QCheckBox;
class QEvent;
class QLabel;
class QObject;
namespace common { class MessageText; }
class QTreeWidget;
class QTreeWidgetItem;

namespace dayview {

// Row pictures are this small so that a row number of four digits (a day holds up to 1000 records)
// fits beside one in an "N" column of kNumberColumnTwips.
constexpr int kRowPictureSize = 12;
constexpr int kNumberColumnTwips = 1000;
// A visible list's "N" column at kNumberColumnTwips, its pictures at kRowPictureSize.
void SizeNumberColumn(QTreeWidget* list);

// The row the list calls selected: the current one while it is selected, else the first selected.
int SelectedRow(const QTreeWidget* list);

// The row's picture; its number stays in the row for those who ask which picture it shows.
void MarkRow(QTreeWidgetItem* item, int icon, const QIcon& picture);

// After a click on the row numbered n: that row takes `clicked`, every other row `other`.
void MarkClicked(QTreeWidget* day, int n, std::pair<int, QIcon> clicked, std::pair<int, QIcon> other);

// A click in the timeline: the day list receives a copy of every timeline row with its selection and
// the current row; the timeline goes back to the selection of the today list (the due record).
void OpenTimelineInDayList(QTreeWidget* timeline, QTreeWidget* day, const QTreeWidget* today);

// The picked day's hidden list copied into the day list; `columns` gives a row's time and message
// columns as the day list shows them.
void CopyIntoDayList(const QTreeWidget* picked, QTreeWidget* day,
                     const std::function<std::pair<QString, QString>(const scheduler::DayRow&)>& columns);

// Numbers the day list's rows anew; the row of `source` that stands at the day list's selected row,
// or -1 when there is none or `source` lacks it.
int RenumberAndPick(QTreeWidget* day, const QTreeWidget* source);

// Selects every day-list row whose record (same row of `source`) has
// `time` in its time column (compared over `length` characters); deselects the others; the count.
int SelectRowsOfTime(QTreeWidget* day, const QTreeWidget* source, const QString& time, int length);

// The message pane opened on one record: the box shown with the message of the message field that
// `field` holds from `fieldAt` on, as the message boxes show it, and the time label at the box's left
// edge, shown.
void ShowInPane(QLabel* timeLabel, common::MessageText* box, const QString& time, const QString& field,
                qsizetype fieldAt = 0);

// The windows with a timeline see every event of their controls before the controls do: a key
// released in the timeline (1) or the day list (2) is that list's KeyUp, and a mouse button released
// on the column switch stores its tick once the click has toggled it (a change by keyboard alone is
// not stored).
void ForwardListKeysAndCheck(QObject* watched, QEvent* event, const QTreeWidget* timeline, const QTreeWidget* day,
                             QCheckBox* check, const std::function<void(int)>& listKeyUp,
                             const std::function<void()>& checkMouseUp);

}  // namespace dayview
