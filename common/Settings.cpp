// Typed readers of the settings: a missing or malformed value takes its key's first-run default.
#include "common/Settings.h"

#include <cmath>
#include <limits>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/units.h"

namespace common {
namespace {
template <typename T, typename Parse>
T Parsed(const QString& key, Parse parse) {
  bool ok = false;
  T value = parse(ReadIni(key).trimmed(), &ok);
  if (ok) return value;
  return parse(DefaultOf(key), &ok);
}
}  // namespace

QString SettingText(const QString& key) {
  QString value = ReadIni(key);
  return value == "?" ? DefaultOf(key) : value;
}

int SettingInt(const QString& key) {
  return Parsed<int>(key, [](const QString& s, bool* ok) { return s.toInt(ok); });
}

double SettingNumber(const QString& key) {
  return Parsed<double>(key, [](const QString& s, bool* ok) {
    QString t = s;
    const double v = t.replace(',', '.').toDouble(ok);
    // "inf", "nan" or 1e300 read as numbers, yet no size or place can hold them: rounding them to
    // whole twips is undefined.
    *ok = *ok && std::isfinite(v) && std::abs(v) <= std::numeric_limits<int>::max();
    return v;
  });
}

bool SettingFlag(const QString& key) {
  QString v = ReadIni(key);
  if (v != "1" && v != "0") v = DefaultOf(key);
  return v == "1";
}

bool SettingTrue(const QString& key) {
  QString v = ReadIni(key);
  if (v.compare("True", Qt::CaseInsensitive) != 0 && v.compare("False", Qt::CaseInsensitive) != 0)
    v = DefaultOf(key);
  return v.compare("True", Qt::CaseInsensitive) == 0;
}

QColor SettingColor(const QString& key) {
  qint64 n = Parsed<qint64>(key, [](const QString& s, bool* ok) { return s.toLongLong(ok); });
  if (n < 0 || n > 0xFFFFFF) n = DefaultOf(key).toLongLong();
  return platform::ColorFromNumber(n);
}

QFont SettingFont(const QString& nameKey, const QString& sizeKey, const QString& boldKey, const QString& italicKey) {
  return platform::MakeFont(SettingText(nameKey), SettingNumber(sizeKey), SettingTrue(boldKey),
                            SettingTrue(italicKey));
}

}  // namespace common
