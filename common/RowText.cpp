/*
 * Cuts a text to kRowCharacters, one fewer when the cut would split a surrogate pair.
 */
#include "common/RowText.h"

namespace common {

QString RowStart(const QString& text) {
  if (text.size() <= kRowCharacters) return text;
  qsizetype n = kRowCharacters;
  if (text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

}  // namespace common
