// Placing a control by the twips its window was designed in.
#pragma once

class QWidget;

namespace platform {

// A width below 0 leaves the size as it is.
void Place(QWidget* w, int left, int top, int width = -1, int height = -1);
void SetTop(QWidget* w, int top);
void SetHeight(QWidget* w, int height);

}  // namespace platform
