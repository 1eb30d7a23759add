// The Windows font families the forms were sized for, mapped to installed families of the same
// metrics, and the forms' design font as every program's default.
#pragma once
#include <QFont>

class QWidget;

namespace platform {

// The family every Windows sans-serif name (and the forms' default font) resolves to.
inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kSerifFamily = "Liberation Serif";
inline constexpr const char* kMonoFamily = "Liberation Mono";

// MS Sans Serif 8.25 pt: the font of every control whose own font is not named.
QFont DesignFont();

// The font with its family replaced by the installed family it renders in: a font chooser lists
// installed families only, and would not find a mapped name such as "MS Sans Serif".
QFont AsInstalled(const QFont& font);

// What a chooser opened on AsInstalled(initial) returned: a choice of that same family keeps the
// initial's own name, so a settings file keeps the name the user chose.
QFont KeepingName(const QFont& chosen, const QFont& initial);

// The font chooser, opened on AsInstalled(initial); initial itself when the user cancels. Its size
// box takes whole points and shows a stored 10.5 as 11: a size the user left alone there comes back
// as initial's own, and a family the user kept keeps initial's name (KeepingName).
QFont ChooseFont(const QFont& initial, QWidget* parent);

// Maps the Windows families once for the process and makes the design font the application
// font. Call right after the QApplication is built, before any window.
void UseDesignFonts();

}  // namespace platform
