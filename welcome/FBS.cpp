#include "welcome/FBS.h"

namespace welcome {

void ToggleTitleBar(QWidget* form) {
  const bool wasVisible = form->isVisible();
  const QRect where = form->geometry();
  // Qt drops the frameless hint while title-bar hints are set, so the two swap places.
  constexpr Qt::WindowFlags kTitleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  Qt::WindowFlags flags = form->windowFlags();
  if (flags & Qt::FramelessWindowHint)
    flags = (flags & ~Qt::FramelessWindowHint) | kTitleBar;
  else
    flags = (flags & ~(kTitleBar | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)) | Qt::FramelessWindowHint;
  form->setWindowFlags(flags);
  form->setGeometry(where);
  if (wasVisible) form->show();  // changing the flags hides a window
}

void SetFormTransparency(QWidget* form, int alpha) { form->setWindowOpacity(alpha / 255.0); }

}  // namespace welcome
