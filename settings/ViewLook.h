// The display settings that the Editor and Calmoro both apply, read as one value.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

namespace settings {

// A number, colour or truth value that is missing or malformed takes the key's first-run default
// instead of ending the program.
struct ViewLook {
  int messageWidth = 0;  // m2width, twips
  QFont messageFont;     // m2font, m2fsize, m2bold, m2ital
  QColor messageBack;    // lbgc
  QColor messageText;    // lformc
  QFont listFont;        // lfont, lfsize, lbold, lital
  QColor windowBack;     // fced
  bool tall = false;     // fsrebig is "1"
  QStringList vacationFlags;            // chch split at ","
  std::array<QString, 12> speechTexts;  // as read, "?" for a missing key
};

ViewLook ReadViewLook();

}  // namespace settings
