// Writes a program folder for bench/idle: the settings file and a day of records.
//
//   idle_fixture FOLDER DATE(yyyymmdd) RECORDS [--at hh:mm] [--quiet hh] [--huge CHARS [--one-line]]
//                [key=value ...]
//
// --at puts every record at that minute (a buffer that drains); otherwise the records lie on the
// minutes of the day outside the two hours from `--quiet` on, so no record fires while measuring.
// --huge gives the first Special day record a message of that many characters, --one-line without
// a line break.
// Every settings key takes its first-run default unless given as key=value.
#include <QCoreApplication>
#include <QStringList>
#include <QTime>
#include <cstdio>

#include "bench/scheduler/DayFixture.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: idle_fixture FOLDER yyyymmdd RECORDS [--at hh:mm] [--quiet hh] [--huge CHARS [--one-line]] [key=value ...]\n");
    return 2;
  }
  bench::DayFixture o{args[1], QDate::fromString(args[2], "yyyyMMdd"), args[3].toInt()};
  for (int i = 4; i < args.size(); ++i) {
    if (args[i] == "--at" && i + 1 < args.size()) {
      const QTime at = QTime::fromString(args[++i], "hh:mm");
      o.atMinute = at.hour() * 60 + at.minute();
    } else if (args[i] == "--quiet" && i + 1 < args.size()) {
      o.quietHour = args[++i].toInt();
    } else if (args[i] == "--huge" && i + 1 < args.size()) {
      o.hugeMessage = args[++i].toInt();
    } else if (args[i] == "--one-line") {
      o.hugeOneLine = true;
    } else if (args[i].contains('=')) {
      o.settings.append({args[i].section('=', 0, 0), args[i].section('=', 1)});
    }
  }
  if (!o.date.isValid() || o.records < 0) return 2;
  return bench::WriteDayFixture(o) ? 0 : 1;
}
