// A program folder for the measurements: the settings file with every first-run default (some keys
// given otherwise) and a day of records in six kinds that all apply on the date, in both the action
// and the message-time list files.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <utility>

namespace bench {

struct DayFixture {
  QString folder;
  QDate date;
  int records = 0;
  int atMinute = -1;   // every record at this minute of the day (a buffer that drains); -1 spread them
  int quietHour = -1;  // spread records keep off this hour and the next, so none fires while measuring
  QList<std::pair<QString, QString>> settings;  // keys written otherwise than their defaults
  int hugeMessage = 0;  // the first Special day record holds a message of this many characters
  bool hugeOneLine = false;  // that message as one line (else a line break after every 2000 characters)
};

// Writes the settings file and the list files; false when a file could not be written.
bool WriteDayFixture(const DayFixture& fixture);

}  // namespace bench
