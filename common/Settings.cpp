// Typed readers of the settings: a missing or malformed value takes its key's first-run default.
#include "common/Settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/units.h"

namespace common {
namespace {

constexpr double kMessageBoxPoints = 1815 / 20.0;  // a letter taller than the box shows nothing
constexpr double kLineCounts = 1000;               // more lines than any screen holds

// LimitsOf looks keys up here without regard to case. Only the close minutes start at 0; every
// size, count and point size needs at least 1, so "mwidth" 0 takes its default.
constexpr SettingLimits kWindowLimits[] = {
    {"mwidth", 1, kLargestTwips},
    {"mheith", 1, kLargestTwips},
    {"mheith2", 1, kLargestTwips},
    {"cbov", 1, kLineCounts},
    {"cbov2", 1, kLineCounts},
    {"mfsize", 1, kLargestPoints},
    {"mts", 1, kLargestPoints},
    {"vclose", 0, kLongestCloseMinutes},
    {"vclose2", 0, kLongestCloseMinutes},
    {"m2width", 1, kWidestFormsBox},
    {"m2fsize", 1, kMessageBoxPoints},
    {"lfsize", 1, kLargestListPoints},
};

// Font names: an empty one is no font at all.
constexpr const char* kFontNames[] = {"mfont", "m2font", "lfont"};

bool Within(const QString& key, double value) {
  const SettingLimits limits = LimitsOf(key);
  return std::isfinite(value) && value >= limits.lowest && value <= limits.highest;
}

// The trimmed stored text is parsed first; the callers fold the range check into ok. Where that
// fails, the key's default is parsed by the same function, and its result is returned as it comes.
template <typename T, typename Parse>
T Parsed(const QString& key, Parse parse) {
  bool ok = false;
  T value = parse(ReadIni(key).trimmed(), &ok);
  if (ok) return value;
  return parse(DefaultOf(key), &ok);
}
}  // namespace

std::span<const SettingLimits> WindowLimits() { return kWindowLimits; }

SettingLimits LimitsOf(const QString& key) {
  for (const auto& l : kWindowLimits)
    if (key.compare(QLatin1String(l.key), Qt::CaseInsensitive) == 0) return l;
  // "inf", "nan" or 1e300 read as numbers, yet no size or place can hold them: rounding them to
  // whole twips is undefined.
  constexpr double kWhole = std::numeric_limits<int>::max();
  // The empty key marks no entry in the table, and ±INT_MAX bounds any int SettingInt reads.
  return {"", -kWhole, kWhole};
}

QString SettingText(const QString& key) {
  QString value = ReadIni(key);
  const bool font = std::any_of(std::begin(kFontNames), std::end(kFontNames),
                                [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
  // "?" always means the default. An empty or blank value means the default only for the three
  // font keys; any other value is returned untrimmed.
  return value == "?" || (font && value.trimmed().isEmpty()) ? DefaultOf(key) : value;
}

int SettingInt(const QString& key) {
  return Parsed<int>(key, [&](const QString& s, bool* ok) {
    // toInt refuses fractions and anything past int, so "12.5" or "3e9" take the default.
    const int v = s.toInt(ok);
    *ok = *ok && Within(key, v);
    return v;
  });
}

double SettingNumber(const QString& key) {
  return Parsed<double>(key, [&](const QString& s, bool* ok) {
    QString t = s;
    // A comma counts as the decimal point, so "10,5" and "10.5" both give 10.5.
    const double v = t.replace(',', '.').toDouble(ok);
    *ok = *ok && Within(key, v);
    return v;
  });
}

QString SettingNumberText(const QString& key) {
  const QString text = SettingText(key);
  bool ok = false;
  const double value = QString(text).trimmed().replace(',', '.').toDouble(&ok);
  // The check is the one SettingNumber makes, yet the stored text itself is returned, so "10,5"
  // stays "10,5".
  return ok && Within(key, value) ? text : DefaultOf(key);
}

bool SettingFlag(const QString& key) {
  QString v = ReadIni(key);
  // Only an exact "1" or "0" counts; " 1" or "true" take the default.
  if (v != "1" && v != "0") v = DefaultOf(key);
  return v == "1";
}

bool SettingTrue(const QString& key) {
  QString v = ReadIni(key);
  // Case is ignored, but spaces are not trimmed.
  if (v.compare("True", Qt::CaseInsensitive) != 0 && v.compare("False", Qt::CaseInsensitive) != 0)
    v = DefaultOf(key);
  return v.compare("True", Qt::CaseInsensitive) == 0;
}

QColor SettingColor(const QString& key) {
  qint64 n = Parsed<qint64>(key, [](const QString& s, bool* ok) { return s.toLongLong(ok); });
  // A number that parses but lies past 0..0xFFFFFF, such as -1 or 16777216, takes the default here
  // too.
  if (n < 0 || n > 0xFFFFFF) n = DefaultOf(key).toLongLong();
  return platform::ColorFromNumber(n);
}

QFont SettingFont(const QString& nameKey, const QString& sizeKey, const QString& boldKey, const QString& italicKey) {
  return platform::MakeFont(SettingText(nameKey), SettingNumber(sizeKey), SettingTrue(boldKey),
                            SettingTrue(italicKey));
}

}  // namespace common
