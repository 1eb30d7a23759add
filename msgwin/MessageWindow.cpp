#include "msgwin/MessageWindow.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "common/EscKey.h"
#include "common/MessageText.h"
#include "platform/units.h"
#include "platform/windowframe.h"

namespace msgwin {
namespace {

// A label lays out its whole text at every paint: a message of millions of characters would keep
// the window busy for good. Beyond this length a text box shows it, laying out only what is seen.
constexpr qsizetype kLongestLabel = 20000;

void Paint(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

QPoint MessagePlace(const QRect& area, const QSize& window, int step) {
  constexpr int kStep = 24;
  const QPoint centred(area.left() + std::max(0, (area.width() - window.width()) / 2),
                       area.top() + std::max(0, (area.height() - window.height()) / 2));
  const int room = std::min(area.right() + 1 - centred.x() - window.width(),
                            area.bottom() + 1 - centred.y() - window.height());
  const int steps = step % (std::max(0, room) / kStep + 1);
  return centred + QPoint(steps * kStep, steps * kStep);
}

MessageWindow::MessageWindow(const MessageContent& c, WindowKind kind)
    : QWidget(nullptr) {
  platform::SetFrame(this, {.border = platform::FormFrame::Border::None,
                            .showInTaskbar = false,
                            .topMost = true,
                            .standsAlone = true});
  setObjectName(kind == WindowKind::Scrolling ? "m" : "m2");
  Paint(this, c.windowColor, c.textColor);
  const int width = std::max(1, platform::TwipsToPixels(c.widthTwips));

  time_ = new QLabel(c.time, this);
  time_->setObjectName("time");
  time_->setFont(platform::MakeFont(c.fontName, c.timeSize, c.bold, c.italic));
  Paint(time_, c.windowColor, c.timeColor);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->addWidget(time_);
  const QFont font = platform::MakeFont(c.fontName, c.fontSize, c.bold, c.italic);
  if (c.message.size() > kLongestLabel) {
    message_ = nullptr;
    auto* text = new common::MessageText(this);
    text->setObjectName("message");
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);  // a click closes the window, as on a label
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setFont(font);
    text->setPlainText(c.message);
    Paint(text, c.backgroundColor, c.textColor);
    Paint(text->viewport(), c.backgroundColor, c.textColor);
    layout->addWidget(text, 1);
  } else {
    AddLabel(c, font);
  }

  int height = std::max(1, platform::TwipsToPixels(c.heightTwips));
  // The height in the message line is that of the message's lines alone, without the time above.
  if (kind == WindowKind::Fitted && message_) height = std::max(height, FittedHeight(width));
  setFixedSize(width, height);

  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
  if (c.closeMinutes > 0) CloseAfter(qint64(c.closeMinutes) * 60 * 1000);
  // A message comes while the user types elsewhere: it shows in front and leaves the keys where
  // they go. A click on it gives it the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A click in the window closes it, whichever child has the mouse.
  qApp->installEventFilter(this);
  common::BindEscClose(this);
}

void MessageWindow::CloseAfter(qint64 ms) {
  closeTimer_.setInterval(static_cast<int>(std::clamp<qint64>(ms, 1, std::numeric_limits<int>::max())));
  closeTimer_.start();
}

void MessageWindow::AddLabel(const MessageContent& c, const QFont& font) {
  message_ = new QLabel(c.message);
  message_->setObjectName("message");
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message_->setFont(font);
  Paint(message_, c.backgroundColor, c.textColor);
  // Both scroll a message taller than the window; "m2" first grows to fit it, up to the screen.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(message_);
  Paint(scroll->viewport(), c.backgroundColor, c.textColor);
  static_cast<QVBoxLayout*>(layout())->addWidget(scroll, 1);
}

int MessageWindow::FittedHeight(int width) const {
  const QMargins m = layout()->contentsMargins();
  const int needed = m.top() + time_->sizeHint().height() + layout()->spacing() +
                     message_->heightForWidth(width - m.left() - m.right()) + m.bottom();
  return std::min(needed, QGuiApplication::primaryScreen()->availableGeometry().height());
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool mine = widget && (widget == this || isAncestorOf(widget));
  // The scroll bar of a long message scrolls it (and the click gives the window the keyboard, for
  // the keys that scroll on and Esc); a click anywhere else closes the window.
  if (mine && event->type() == QEvent::MouseButtonPress && !qobject_cast<QScrollBar*>(widget)) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MessageWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace msgwin
