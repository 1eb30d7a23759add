// Typed reads of settings keys. A missing or malformed value never ends a program: the reader
// falls back to the key's first-run default.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <span>

namespace common {

// The largest sizes and the longest closing time a message window takes; the writers of the
// message line keep within them.
constexpr double kLargestTwips = 200000;
constexpr double kLargestPoints = 500;
constexpr double kLongestCloseMinutes = 24 * 60;
// The widest message box of the forms font and the largest list font the settings dialog keeps.
constexpr int kWidestFormsBox = 10575;
constexpr double kLargestListPoints = 16;

// The range of a number that sizes a window or what it shows. A value outside it, hand-edited into
// the file, would leave a window no one can use, so it counts as malformed.
struct SettingLimits {
  const char* key;
  double lowest, highest;
};
std::span<const SettingLimits> WindowLimits();

// The key's range; the whole range of finite numbers for a key outside the table.
SettingLimits LimitsOf(const QString& key);

QString SettingText(const QString& key);          // "?" becomes the default; an empty font name too
QString SettingNumberText(const QString& key);    // the stored text of a number within its limits
int SettingInt(const QString& key);               // whole number (twips, counts, flags)
double SettingNumber(const QString& key);         // a number such as a point size
bool SettingFlag(const QString& key);             // "1" on
bool SettingTrue(const QString& key);             // "True" (bold, italic)
QColor SettingColor(const QString& key);          // decimal 0x00BBGGRR
QFont SettingFont(const QString& nameKey, const QString& sizeKey, const QString& boldKey,
                  const QString& italicKey);

}  // namespace common
