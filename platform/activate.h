// A form's Activate: it became the active window of its own program.
#pragma once
#include <QWidget>
#include <functional>

namespace platform {

// Calls onActivate on the first activation after each show, and when the focus moves to the form
// from another window of the same program; focus coming back from another program, or from a
// pop-up menu, is no Activate.
void OnActivate(QWidget* form, std::function<void()> onActivate);

}  // namespace platform
