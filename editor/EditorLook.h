// The Editor's display settings as one applied value, and the window layout they give.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

namespace editor {

// Everything pActiv takes from the settings file. A number, colour or truth value that is missing
// or malformed takes the key's first-run default instead of ending the Editor.
struct EditorLook {
  int messageWidth = 0;  // m2width, twips
  QFont messageFont;     // m2font, m2fsize, m2bold, m2ital
  QColor messageBack;    // lbgc
  QColor messageText;    // lformc
  QFont listFont;        // lfont, lfsize, lbold, lital
  QColor windowBack;     // fced
  bool tall = false;     // fsrebig is "1"
  std::array<QString, 4> offsetCaptions;  // from vcbut1 .. vcbut4
  QStringList vacationFlags;              // chch split at ","
  std::array<QString, 12> speechTexts;    // as read, "?" for a missing key
};

// The twelve speech-text keys in the order they are read.
const std::array<QString, 12>& SpeechTextKeys();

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
