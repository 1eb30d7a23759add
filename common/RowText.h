// How much of a text one list row shows.
#pragma once
#include <QString>

namespace common {

// A row shows one line no wider than a screen; laying out a message of millions of characters to
// show its first few would freeze the program for as long as a minute.
constexpr int kRowCharacters = 1000;

// The start of a text that a row shows: at most kRowCharacters characters, never half a character.
QString RowStart(const QString& text);

}  // namespace common
