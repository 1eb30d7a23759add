// Placing and colouring controls in twips, for the two windows with a timeline.
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include "platform/twipsplace.h"
#include "scheduler/DateRecords.h"

class QFrame;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace dayview {

using platform::Place;
using platform::SetHeight;
using platform::SetTop;
// Window, base and button roles take `back`; the text roles `fore`.
void SetColors(QWidget* w, const QColor& back, const QColor& fore);
// The application font (or `family`) at `points`.
QFont Font(double points, bool bold, const QString& family = {});
// A framed shape with a rounded border of 6 pixels.
void SetFrameColors(QFrame* frame, const QColor& border, const QColor& fill);
// " Back to TimeLine" moved into the message pane, underlined, at the pane's top right (the font in
// `family` when given).
void PlaceBackButton(QPushButton* button, QWidget* pane, const QString& family = {});
// A hidden list of the day's records: "N ", "Time", "From the list", the field as stored.
void SetRows(QTreeWidget* list, const QList<scheduler::DayRow>& rows);

}  // namespace dayview
