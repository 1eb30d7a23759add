// Placing and colouring controls in twips, for the two windows with a timeline.
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include "platform/twipsplace.h"
#include "scheduler/DateRecords.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace dayview {

using platform::Place;
using platform::SetHeight;
using platform::SetTop;
// Window, base and button roles take `back`; the text roles `fore`.
void SetColors(QWidget* w, const QColor& back, const QColor& fore);
// A window or pane: window and base roles take `back`, the text roles `fore`; the buttons on it keep
// their own face.
void SetSurfaceColors(QWidget* w, const QColor& back, const QColor& fore);
// The clock "hh:mm" and its caption on their own dark green, whatever the window's colour.
void ColourClock(QLabel* clock, QLabel* caption);
// The application font (or `family`) at `points`.
QFont Font(double points, bool bold, const QString& family = {});
// A framed shape with a rounded border of 6 pixels.
void SetFrameColors(QFrame* frame, const QColor& border, const QColor& fill);
// " Back to TimeLine" moved into the message pane, underlined, pale yellow, at the pane's top right
// (the font in `family` when given).
void PlaceBackButton(QPushButton* button, QWidget* pane, const QString& family = {});
// The pane's light red right, left and top edges.
void DrawPaneEdges(QWidget* pane);
// A hidden list of the day's records: "N ", "Time", "From the list", the field as stored.
void SetRows(QTreeWidget* list, const QList<scheduler::DayRow>& rows);

}  // namespace dayview
