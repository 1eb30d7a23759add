// Tavrino's launcher bar on a real X server, used as the user uses it.
#pragma once
#include <QString>

#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace harness {

// The launcher's "Actions" button, the bar expanded first by a click on its icon when it is not
// open (a button click leaves it open for 8 s). The bar stands at its first-run place, 23, 15 px
// (fmenul 345, fmenut 225), all in pixels times the `scale` the desktop gives Qt. The Actions
// window's id, "" when it did not show.
QString OpenActions(const XSession& x, const Program& tavrino, qreal scale = 1);

}  // namespace harness
