// The sample rows of "X" and the width limits that guard the message and forms fonts.
#pragma once
#include <QString>

#include "common/Settings.h"

namespace settings {

// Captions of the hidden sample labels: a row of `chars` letters "X" (Label(3), Label(7)), and
// columns of one "X" per line for the minimum (Label(8), Label(9)) and maximum lines (Label(33)).
struct SampleCaptions {
  QString row, minLines, maxLines;
};
SampleCaptions SampleCaptionsFor(int chars, int minLines, int maxLines);

// Forms-font limits: the built-in dialog refuses from 10000 twips, Set and the line-length check
// only above 10575.
constexpr int kFormsWidthHosted = 10000;
constexpr int kFormsWidthLimit = common::kWidestFormsBox;
constexpr int kScreenSlack = 100;
constexpr double kListFontMax = common::kLargestListPoints;

// The font chooser keeps a message font whose row is narrower than the screen + 100 twips.
bool MessageFontFits(double rowWidth, int screenWidth);
// The forms-font chooser keeps a font whose row is narrower than the limit.
bool FormsFontFits(double rowWidth, bool standalone);

enum class LineLength { Fits, WiderThanDesktop, WiderThanForms };
// The characters-per-line list: refused only above the limits, the desktop tested first.
LineLength CheckLineLength(double messageRowWidth, double formsRowWidth, int screenWidth);

extern const char* const kMessageFontTooWide;
extern const char* const kLineWiderThanDesktop;
extern const char* const kLineWiderThanForms;
extern const char* const kFormsFontTooWide;
extern const char* const kFormsFontTooWideNotebook;

}  // namespace settings
