// Title bar and transparency of Halvane's borderless windows.
#pragma once
#include <QWidget>

namespace welcome {

// Flips the window's title bar on or off; the window keeps its place and size.
void ToggleTitleBar(QWidget* form);

// The whole window takes alpha (0 .. 255); used only for fading out.
void SetFormTransparency(QWidget* form, int alpha);

}  // namespace welcome
