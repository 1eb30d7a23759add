// F1 opens the help file when it is released over a form.
#pragma once

class QWidget;

namespace common {

// The form sees the release before its controls act on it, and only F1 released, not held, counts.
void BindHelpKey(QWidget* form);

}  // namespace common
