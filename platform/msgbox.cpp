#include "platform/msgbox.h"

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/windowframe.h"

namespace platform {
namespace {
MsgBoxAnswerer& Answerer() {
  static MsgBoxAnswerer answerer;
  return answerer;
}
// On X11 an empty title is filled with the program's name on its way to the window manager; a
// single blank is shown as the empty title it stands for.
QString ShownTitle(const QString& title) { return title.isEmpty() ? QStringLiteral(" ") : title; }

QString& ProgramTitle() {
  static QString title;
  return title;
}

// Process-level tests set SUITE_MSGBOX_LOG: each box is appended there as one line and answered
// with SUITE_MSGBOX_ANSWER ("Yes", "No", "Cancel"), else with its first button.
std::optional<QMessageBox::StandardButton> AnswerFromEnvironment(const MsgBoxCall& call) {
  const QString log = qEnvironmentVariable("SUITE_MSGBOX_LOG");
  if (log.isEmpty()) return std::nullopt;
  QFile f(log);
  if (f.open(QIODevice::Append)) {
    QString line = call.title + "\t" + call.text;
    f.write(line.replace("\r", "\\r").replace("\n", "\\n").toUtf8() + "\n");
  }
  const QString wanted = qEnvironmentVariable("SUITE_MSGBOX_ANSWER");
  if (wanted == "Yes" && (call.buttons & QMessageBox::Yes)) return QMessageBox::Yes;
  if (wanted == "No" && (call.buttons & QMessageBox::No)) return QMessageBox::No;
  if (wanted == "Cancel" && (call.buttons & QMessageBox::Cancel)) return QMessageBox::Cancel;
  for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    if (call.buttons & b) return b;
  return QMessageBox::Ok;
}

// Qt centres a box on the place it last heard of for its owner, a little up and to the left; a box
// stands over the middle of its owner as the screen shows the owner, and on that screen.
class OwnedBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // the box takes its size here, before it is mapped
    const QWidget* owner = parentWidget();
    if (!owner) return;
    QRect area(QPoint(), size());
    area.moveCenter(ClientAreaOnScreen(owner).center());
    if (const QScreen* screen = owner->screen()) {
      const QRect room = screen->availableGeometry();
      area.moveLeft(std::max(room.left(), std::min(area.left(), room.right() + 1 - area.width())));
      area.moveTop(std::max(room.top(), std::min(area.top(), room.bottom() + 1 - area.height())));
    }
    setGeometry(area);
  }
};

bool OnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The program's windows a box may stand over: shown on screen, not a menu, tooltip or the desktop;
// in the order their native windows were made, so the last one is the one shown last.
QList<QWidget*> ShownWindows() {
  QList<QWidget*> shown;
  for (QWindow* window : QGuiApplication::topLevelWindows())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == window && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen) &&
          !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop))
        shown << w;
  return shown;
}

// The window the box speaks for: a modal dialog that waits for the user, else the active window,
// else the top-most window shown last, else the window shown last; none when nothing is shown. A
// disabled window cannot own the box: the box would be disabled with it.
QWidget* HostOf(const QList<QWidget*>& shown) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && active->isEnabled()) return active;
  QWidget* last = nullptr;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (!(*it)->isEnabled()) continue;
    if (OnTop(*it)) return *it;
    if (!last) last = *it;
  }
  return last;
}

// Owned by its host, the box stands over it and the program does not end when the box closes. It
// is top-most, for a window manager keeps every other window under the top-most ones, and the
// suite's top-most windows are not all its program's own: a message window of "m" or "m2" standing
// where the box opens would hide it. It asks for the focus once shown, for the keys. A host that
// goes while the box is open takes the box with it, which answers nothing.
int ShowInFront(QMessageBox* box) {
  if (QWidget* host = HostOf(ShownWindows())) box->setParent(host, box->windowFlags());
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, box, [box] {
    box->raise();
    box->activateWindow();
  });
  const QPointer<QMessageBox> alive(box);
  const int answer = box->exec();
  delete alive.data();
  return answer;
}

}  // namespace

QMessageBox::StandardButton MsgBox(const QString& text, const std::optional<QString>& title,
                                   QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  MsgBoxCall call{text, title.value_or(ProgramTitle()), buttons, icon};
  if (Answerer()) return Answerer()(call);
  if (auto answer = AnswerFromEnvironment(call)) return *answer;
  return static_cast<QMessageBox::StandardButton>(
      ShowInFront(new OwnedBox(icon, ShownTitle(call.title), text, buttons)));
}

void SetMsgBoxAnswerer(MsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

void SetProgramTitle(const QString& title) { ProgramTitle() = title; }

}  // namespace platform
