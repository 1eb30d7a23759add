// Esc closes a form on its release, but only when it was also pressed inside the form.
#pragma once

class QWidget;

namespace common {

// The press that dismisses a message box, a chooser, a menu or a drop-down list must not close the
// form with its release.
void BindEscClose(QWidget* form);

}  // namespace common
