// A program folder for the tests that look at where real windows stand: the first-run settings with
// a few changed, the one program under test among recorders, and a window's whole frame.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include "common/DefaultSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/XSession.h"

namespace harness {

// The outer frame on the screen, title bar included.
inline QRect OuterFrame(const XSession& x, const QString& window) {
  const QStringList e = x.property(window, "_NET_FRAME_EXTENTS").split(',');  // left, right, top, bottom
  auto at = [&e](int i) { return e.value(i).trimmed().toInt(); };
  return x.clientArea(window).adjusted(-at(0), -at(2), at(1), at(3));
}

// Every setting at its first-run default but those given.
inline QByteArray SettingsWith(const QMap<QByteArray, QByteArray>& changed) {
  QByteArray ini = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings())
    ini += QByteArray(d.key) + "=" + changed.value(d.key, d.value) + "\r\n";
  return ini;
}

// Every other program a recorder, so that only this one shows.
inline void OthersRecorded(ProgramFolder& folder, const char* program) {
  for (const char* p : {"Editor", "Set", "Notebook", "Calmoro", "Vistrel"})
    if (QString(p) != program) folder.replaceWithRecorder(p);
}

}  // namespace harness
