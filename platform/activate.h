// A form's Activate: it became the active window of its own program.
#pragma once
#include <QWidget>
#include <functional>

namespace platform {

// Whether the focus that a press on the form brings counts as an activation. Ignored, the press
// alone decides what happens, so an activation that rearranges the form cannot pull the form away
// from under the press. Without a window manager the press comes first and the focus after it; a
// window manager that focuses a window on a press hands the press on right after the focus, so
// there the activation waits a moment for a press before it counts.
enum class ActivationByPress { Counts, Ignored };

// Calls onActivate on the first activation after each show, and when the focus moves to the form
// from another window of the same program; focus coming back from another program, or from a
// pop-up menu, is no Activate.
void OnActivate(QWidget* form, std::function<void()> onActivate,
                ActivationByPress byPress = ActivationByPress::Counts);

}  // namespace platform
