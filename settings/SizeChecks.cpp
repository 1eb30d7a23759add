/*
 * Builds the captions for the hidden sample labels and tests measured row widths, in twips,
 * against the screen and forms limits. Callers measure the sample rows themselves and pass the
 * widths here. The message texts are declared for callers to show when a test fails.
 */
#include "settings/SizeChecks.h"

#include <QStringList>

namespace settings {

const char* const kMessageFontTooWide =
    "Please reduce the size of the font as the width of the message is larger than the width of the screen.";
const char* const kLineWiderThanDesktop =
    "Please reduce the font size of the message as the width of the message is larger than the width of the desktop.";
const char* const kLineWiderThanForms =
    "Please click on the Forms tab at the top and reduce the font size of the form messages as the message width is "
    "larger than the form width.";
const char* const kFormsFontTooWide = "Please reduce font size";
const char* const kFormsFontTooWideNotebook =
    "Please reduce font size, becouse the message width is biger than the form width.";

namespace {
// Joins one "X" per line with CR LF, so 3 gives "X\r\nX\r\nX"; zero or a negative count gives an
// empty string.
QString Column(int lines) { return QStringList(std::max(0, lines), "X").join("\r\n"); }
}  // namespace

SampleCaptions SampleCaptionsFor(int chars, int minLines, int maxLines) {
  return {QString(std::max(0, chars), 'X'), Column(minLines), Column(maxLines)};
}

// The test is strict: with a 12000-twip screen, a row of 12099 fits and one of 12100 does not.
bool MessageFontFits(double rowWidth, int screenWidth) { return screenWidth + kScreenSlack > rowWidth; }

bool FormsFontFits(double rowWidth, bool standalone) {
  // A hosted chooser refuses from 10000 twips exactly, while a standalone one uses the wider forms
  // limit.
  return rowWidth < (standalone ? kFormsWidthLimit : kFormsWidthHosted);
}

LineLength CheckLineLength(double messageRowWidth, double formsRowWidth, int screenWidth) {
  // The test is "greater than", so a row of exactly screen + 100 passes here, though
  // MessageFontFits refuses it. A row too wide for both checks reports the desktop.
  if (messageRowWidth > screenWidth + kScreenSlack) return LineLength::WiderThanDesktop;
  if (formsRowWidth > kFormsWidthLimit) return LineLength::WiderThanForms;
  return LineLength::Fits;
}

}  // namespace settings
