// The Editor's display settings as one applied value, and the window layout they give.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

#include "settings/ViewLook.h"

namespace editor {

// Everything pActiv takes from the settings file: the look it shares with Calmoro and the captions
// of the quick-offset buttons.
struct EditorLook : settings::ViewLook {
  std::array<QString, 4> offsetCaptions;  // from vcbut1 .. vcbut4
  QColor panelText;  // captions drawn straight on the window's colour, such as " Day:"
};

// Black or white, whichever stands out more from back (the higher contrast of luminances), so a
// caption on the window stays readable whatever colour the user gave the window.
QColor ReadableTextOn(const QColor& back);

EditorLook ReadEditorLook();

// The design places of the controls that the layout moves, in twips.
constexpr int kWindowWidth = 11295;
constexpr int kListTop = 3000;
constexpr int kMessageHeight = 1815;

struct EditorLayout {
  bool keepTop = true;  // compact: the window's top stays where it is
  int windowTop = 0;    // tall only
  int windowHeight = 0;
  int listHeight = 0;
  int shapeHeight = 0;
  bool roundedShape = false;
  int btnTop = 0;   // btn(0) .. btn(3)
  int btnnTop = 0;  // btnn(0), btnn(1)
};

// Compact when not tall; tall takes the screen height less 600 twips.
EditorLayout LayoutFor(bool tall, int screenHeightTwips);

// The left that centres a box of boxWidth in a window of windowWidth.
int CentredLeft(int windowWidth, int boxWidth);

}  // namespace editor
