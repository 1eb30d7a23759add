// Writing the measurements' program folder.
#include "bench/scheduler/DayFixture.h"

#include <QFile>

#include "common/DefaultSettings.h"
#include "records/ListFile.h"
#include "records/RecordKeys.h"

namespace bench {
namespace {

bool WriteSettings(const DayFixture& o) {
  QByteArray text = "[Settings]\r\n";
  for (const auto& d : common::DefaultSettings()) {
    QString value = d.value;
    for (const auto& [key, given] : o.settings)
      if (key.compare(d.key, Qt::CaseInsensitive) == 0) value = given;
    text += QByteArray(d.key) + "=" + value.toUtf8() + "\r\n";
  }
  QFile file(o.folder + "/Brovik_Studio.INI");
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The minutes records may take.
QList<int> Minutes(const DayFixture& o) {
  if (o.atMinute >= 0) return {o.atMinute};
  QList<int> minutes;
  for (int m = 0; m < 24 * 60; ++m)
    if (o.quietHour < 0 || (m / 60 != o.quietHour && m / 60 != (o.quietHour + 1) % 24)) minutes << m;
  return minutes;
}

// Words and blanks, with a line break now and then as a long pasted text would have, or on one line.
QString HugeMessage(int characters, bool oneLine) {
  QString text;
  text.reserve(characters);
  for (int i = 0; text.size() < characters; ++i)
    text += i % 400 == 399 && !oneLine ? QStringLiteral("end\r\n") : QStringLiteral("word ");
  text.truncate(characters);
  return text;
}

// The six kinds that apply on the date: Everyday, its weekday, Special day, Each year, Each month
// and LD of month (when the date lies within ten days of its month's end, else a second Everyday).
bool WriteRecords(const DayFixture& o) {
  const int weekly = o.date.dayOfWeek();  // Monday 1 .. Sunday 7, as the kinds number them
  const int daysBefore = o.date.daysInMonth() - o.date.day();
  const int kinds[] = {records::Everyday, weekly, records::SpecialDay, records::EachYear, records::EachMonth,
                       daysBefore <= 10 ? int(records::LDOfMonth) : int(records::Everyday)};
  const QList<int> minutes = Minutes(o);
  QList<records::RawRecord> action[records::kKindCount], reminder[records::kKindCount];
  for (int i = 0; i < o.records; ++i) {
    const int kind = kinds[i % 6];
    const int minute = minutes[(i * 37) % minutes.size()];
    records::KeyParts p{minute / 60, minute % 60, minute / 60, minute % 60, o.date.year(), o.date.month(),
                        o.date.day(), daysBefore};
    const auto key = records::MakeActionKey(kind, p);
    const auto messageKey = key ? records::MessageTimeKey(kind, *key) : std::nullopt;
    if (!messageKey) return false;
    const QString message = kinds[i % 6] == records::SpecialDay && i < 6 && o.hugeMessage > 0 ? HugeMessage(o.hugeMessage, o.hugeOneLine)
                                                        : "Reminder number " + QString::number(i) + " of the day";
    const QString field = records::MakeActionField(message);
    action[kind].append({*key, field});
    reminder[kind].append({*messageKey, records::MessageField(field)});
  }
  for (int kind = 0; kind < records::kKindCount; ++kind) {
    if (action[kind].isEmpty()) continue;
    using records::ListVariant;
    if (!records::WriteListFile(records::ListFilePath(o.folder, kind, ListVariant::Action), records::JoinList(action[kind])) ||
        !records::WriteListFile(records::ListFilePath(o.folder, kind, ListVariant::Reminder),
                                records::JoinList(reminder[kind])))
      return false;
  }
  return true;
}

}  // namespace

bool WriteDayFixture(const DayFixture& fixture) { return WriteSettings(fixture) && WriteRecords(fixture); }

}  // namespace bench
