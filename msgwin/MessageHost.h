// The process of a message-window program that shows messages: its own first, then each one that a
// later start of the program hands over to it, every one in a window of its own. However many
// messages come, the program holds one connection to the X server, which refuses clients past its
// limit, and one process in memory. It ends with its last window. What it has on screen it keeps
// in the runtime folder, so that a start after its death shows it again.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "msgwin/MessageWindow.h"
#include "msgwin/ShownMessages.h"
#include "platform/handover.h"

class QSocketNotifier;

namespace msgwin {

// What a start of the program does with the message it read: hands it over to the process that
// shows the program's messages (`handed`), or becomes that process (`point`); with neither, another
// user's process holds the name or the holder did not confirm in time (it hangs), and the message
// shows in a process of its own.
struct Start {
  bool handed = false;
  std::unique_ptr<platform::HandOverPoint> point;
};
Start HandOverOrTake(const QString& program, const QByteArray& line);

// A hand-over received: kept before it is confirmed, so that a host that dies the moment after
// leaves it to the next start; none when the bringer gave up waiting and shows it itself.
std::optional<HeldMessage> TakeIn(platform::ReceivedHandOver received, ShownMessages& shown);

// Before the application object: while the X server refuses a connection, takes in the messages
// handed over meanwhile, and asks again each second. False, once said on stderr, where no X server
// is there to wait for: the program then ends.
bool WaitForTheDisplay(int argc, char** argv, platform::HandOverPoint* point, ShownMessages& shown,
                       std::vector<HeldMessage>& held);

// Should Qt fail to connect to the X server after all (another client took the last place between
// the question and the connection), the program starts itself anew on the same hand-over point
// with the messages it holds, and waits, instead of ending without them. Armed while it lives.
class ResumeIfRefused {
 public:
  ResumeIfRefused(const char* argv0, const platform::HandOverPoint* point, const std::vector<HeldMessage>& held);
  ~ResumeIfRefused();
};

// The arguments of a start anew: the point and the messages it held; none for an ordinary start.
struct Resumed {
  std::unique_ptr<platform::HandOverPoint> point;
  std::vector<HeldMessage> held;
};
std::optional<Resumed> ResumedFrom(int argc, char** argv);

class MessageHost : public QObject {
  Q_OBJECT
 public:
  MessageHost(WindowKind kind, std::unique_ptr<platform::HandOverPoint> point, ShownMessages shown);
  ~MessageHost() override;

  // Shows a message in a window of its own, kept until the window closes; a damaged line shows
  // nothing. A window that was on screen before closes by itself when it would have.
  void Show(HeldMessage held);
  // Ends at once when no window is open (none of the first lines could be shown).
  void EndIfEmpty();
  const QList<MessageWindow*>& Windows() const { return windows_; }

 signals:
  // The last window closed; the hand-over point is free for the next start.
  void finished();

 private:
  void TakeHandOvers();
  void End();

  WindowKind kind_;
  std::unique_ptr<platform::HandOverPoint> point_;
  ShownMessages shown_;
  QSocketNotifier* notifier_ = nullptr;
  QList<MessageWindow*> windows_;
};

}  // namespace msgwin
