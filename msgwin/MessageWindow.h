// The borderless top-most message window of "m" (scrolls a long message) and "m2" (fits a short one).
#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "msgwin/MessageLineReader.h"

namespace msgwin {

enum class WindowKind { Scrolling, Fitted };

// Where a window of this size stands on the screen's free area at the given step of the cascade of
// message windows: centred at step 0, each step down and right of the one before, so that every
// window can still be clicked, and within the area.
QPoint MessagePlace(const QRect& area, const QSize& window, int step);

class MessageWindow : public QWidget {
  Q_OBJECT
 public:
  MessageWindow(const MessageContent& content, WindowKind kind);

  QLabel* timeLabel() const { return time_; }
  QLabel* messageLabel() const { return message_; }  // none for a message too long for a label
  const QTimer& closeTimer() const { return closeTimer_; }
  // Closes by itself this long from now (a window shown again after its host died keeps its time).
  void CloseAfter(qint64 ms);

 signals:
  // However it closed: its minutes ran out, a click or Esc.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Time and message wrapped at this width, no taller than the screen.
  int FittedHeight(int width) const;
  // The message as a wrapped label in a scroll area.
  void AddLabel(const MessageContent& content, const QFont& font);

  QLabel* time_;
  QLabel* message_;
  QTimer closeTimer_;
};

}  // namespace msgwin
