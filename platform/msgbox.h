// Every message box of the suite goes through here, so tests can answer it without a modal loop.
#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct MsgBoxCall {
  QString text;
  QString title;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
};

// Shows a message box and returns the button pressed. No title given: the program's own title.
QMessageBox::StandardButton MsgBox(const QString& text, const std::optional<QString>& title = std::nullopt,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon);

// Tests answer boxes here instead of a person; an empty function restores real boxes.
using MsgBoxAnswerer = std::function<QMessageBox::StandardButton(const MsgBoxCall&)>;
void SetMsgBoxAnswerer(MsgBoxAnswerer answerer);

// The title a box carries when it has none of its own.
void SetProgramTitle(const QString& title);

}  // namespace platform
