// A form's Activate: it became the active window of its own program.
#pragma once
#include <QWidget>
#include <functional>

namespace platform {

// Whether the focus that a form gets after a press on it still counts as its first activation after
// a show. A form that runs its first activation at its show itself does not wait for the focus:
// without a window manager nothing gives the focus at the show, and the click that brings it comes
// after the user has begun to use the form.
enum class FirstActivation { WhenFocused, UnlessUsedFirst };

// Calls onActivate on the first activation after each show, and when the focus moves to the form
// from another window of the same program; focus coming back from another program, or from a
// pop-up menu, is no Activate.
void OnActivate(QWidget* form, std::function<void()> onActivate,
                FirstActivation first = FirstActivation::WhenFocused);

}  // namespace platform
