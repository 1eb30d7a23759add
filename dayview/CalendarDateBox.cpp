#include "dayview/CalendarDateBox.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>

#include "dayview/TypedDate.h"
#include "platform/beep.h"

namespace dayview {
namespace {

// A date never takes more keys than "dd/mm/yyyy".
constexpr qsizetype kMostKeys = 10;

// The one character a key types, a null character for any other key.
QChar Typed(const QKeyEvent* key) {
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  return plain && key->text().size() == 1 ? key->text()[0] : QChar();
}

}  // namespace

CalendarDateBox::CalendarDateBox(QCalendarWidget* calendar) : QObject(calendar), calendar_(calendar) {
  // Qt's own box reads the month of a typed date as a name and lands on days nobody typed.
  calendar->setDateEditEnabled(false);
  box_ = new QLabel(calendar);
  box_->setObjectName("DateBox");
  box_->setFrameShape(QFrame::Box);
  box_->setAlignment(Qt::AlignCenter);
  box_->setAutoFillBackground(true);
  box_->setBackgroundRole(QPalette::Window);
  box_->hide();
  pause_.setSingleShot(true);
  pause_.setInterval(kTakeAfterMs);
  connect(&pause_, &QTimer::timeout, this, [this] { Take(); });
  // Before the calendar's own handling of the keys, which would look the digits up among the days.
  if (auto* days = calendar->findChild<QAbstractItemView*>()) days->installEventFilter(this);
}

bool CalendarDateBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const QChar c = Typed(key);
  if (!IsOpen()) {
    if (!IsDateDigit(c)) return false;
    Type(c);
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Take();
      return true;
    case Qt::Key_Escape:
      Close();
      return true;
    case Qt::Key_Backspace:
      typed_.chop(1);
      typed_.isEmpty() ? Close() : Type({});
      return true;
    default:
      break;
  }
  if (IsDateDigit(c) || IsDateSeparator(c)) {
    typed_.size() < kMostKeys ? Type(c) : platform::Beep();
    return true;
  }
  Close();
  return false;
}

void CalendarDateBox::Type(const QString& keys) {
  typed_ += keys;
  box_->setText(TypedDateText(typed_));
  box_->setFont(calendar_->font());
  const QFontMetrics fm(box_->font());
  const int width = fm.horizontalAdvance("00/00/0000") + 4 * fm.averageCharWidth();
  box_->setGeometry((calendar_->width() - width) / 2, calendar_->height() - fm.height() * 2, width, fm.height() * 2);
  box_->show();
  box_->raise();
  pause_.start();
}

void CalendarDateBox::Take() {
  const QString typed = typed_;
  Close();
  const QDate shown(calendar_->yearShown(), calendar_->monthShown(), 1);
  const std::optional<QDate> date = TypedDate(typed, shown, calendar_->minimumDate(), calendar_->maximumDate());
  if (!date) {
    platform::Beep();
    return;
  }
  calendar_->setSelectedDate(*date);
}

void CalendarDateBox::Close() {
  pause_.stop();
  typed_.clear();
  box_->hide();
}

}  // namespace dayview
