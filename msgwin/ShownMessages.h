// What the host of a message-window program has on screen, kept in the user's runtime folder until
// its window closes: a host that dies (killed, crashed) takes its windows with it, and the next
// start of the program, which becomes the host, shows them again.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace msgwin {

// A message line the host holds, and the entry that keeps it (none when it could not be kept).
struct HeldMessage {
  QString entry;
  QByteArray line;
  // When its window closes by itself, in milliseconds since the epoch; 0 while it is not shown yet
  // or when it stays until closed.
  qint64 closesAt = 0;
};

class ShownMessages {
 public:
  ShownMessages() = default;  // keeps nothing: a process that is not the host
  explicit ShownMessages(const QString& program);

  // What a host that ended without closing its windows left, oldest first, now this host's to show
  // and keep; those whose windows would have closed by `now` go.
  std::vector<HeldMessage> Left(qint64 now) const;
  // Kept from before its window shows until `Remove`.
  HeldMessage Keep(const QByteArray& line);
  // Its window shows and closes by itself at that moment.
  void Shown(HeldMessage& held, qint64 closesAt) const;
  void Remove(const QString& entry) const;
  // The host ends with nothing on screen: its folder goes, so that none stays behind in a shared
  // temp folder.
  void Done() const;

 private:
  QString folder_;
  int next_ = 0;
};

}  // namespace msgwin
