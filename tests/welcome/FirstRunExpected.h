// What the first run must write, kept apart from the code's own table: the file FirstRunSettings.INI
// beside this header, written out key by key, in order, as the settings file must hold it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>

namespace welcometest {

inline QByteArray ExpectedFirstRunFile() {
  QFile file(FIRST_RUN_EXPECTED);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 92 keys and values in the order they must stand.
inline QList<std::pair<QString, QString>> ExpectedDefaults() {
  QList<std::pair<QString, QString>> keys;
  for (const QString& line : QString::fromUtf8(ExpectedFirstRunFile()).split("\r\n")) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) keys.append({line.left(eq), line.mid(eq + 1)});
  }
  return keys;
}

}  // namespace welcometest
