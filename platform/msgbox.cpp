#include "platform/msgbox.h"

#include <QFile>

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
}  // namespace

QMessageBox::StandardButton MsgBox(const QString& text, const std::optional<QString>& title,
                                   QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  MsgBoxCall call{text, title.value_or(ProgramTitle()), buttons, icon};
  if (Answerer()) return Answerer()(call);
  if (auto answer = AnswerFromEnvironment(call)) return *answer;
  QMessageBox box(icon, ShownTitle(call.title), text, buttons);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMsgBoxAnswerer(MsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

void SetProgramTitle(const QString& title) { ProgramTitle() = title; }

}  // namespace platform
