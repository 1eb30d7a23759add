// The Windows font families the forms were sized for, mapped to installed families of the same
// metrics, and the forms' design font as every program's default.
#pragma once
#include <QFont>

namespace platform {

// The family every Windows sans-serif name (and the forms' default font) resolves to.
inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kSerifFamily = "Liberation Serif";
inline constexpr const char* kMonoFamily = "Liberation Mono";

// MS Sans Serif 8.25 pt: the font of every control whose own font is not named.
QFont DesignFont();

// Maps the Windows families once for the process and makes the design font the application
// font. Call right after the QApplication is built, before any window.
void UseDesignFonts();

}  // namespace platform
