#include "common/MdlGetSys.h"

#include <QWidget>
#include <QWindow>

namespace common {
namespace {

// Changed on the window in place: setting a widget's flags would hide and re-show it, which
// moves it on some window managers and hands it the focus.
void SetStaysOnTop(QWidget* form, bool on) {
  Qt::WindowFlags flags = form->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  form->overrideWindowFlags(flags);
  if (QWindow* window = form->windowHandle()) window->setFlags(flags);
}

}  // namespace

void SetTopmost(QWidget* form) { SetStaysOnTop(form, true); }

void SetNotTopmost(QWidget* form) { SetStaysOnTop(form, false); }

void DragForm(QWidget* form) {
  if (QWindow* window = form->windowHandle()) window->startSystemMove();
}

}  // namespace common
