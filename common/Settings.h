// Typed reads of settings keys. A missing or malformed value never ends a program: the reader
// falls back to the key's first-run default.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>

namespace common {

QString SettingText(const QString& key);          // "?" becomes the default
int SettingInt(const QString& key);               // whole number (twips, counts, flags)
double SettingNumber(const QString& key);         // a number such as a point size
bool SettingFlag(const QString& key);             // "1" on
bool SettingTrue(const QString& key);             // "True" (bold, italic)
QColor SettingColor(const QString& key);          // decimal 0x00BBGGRR
QFont SettingFont(const QString& nameKey, const QString& sizeKey, const QString& boldKey,
                  const QString& italicKey);

}  // namespace common
