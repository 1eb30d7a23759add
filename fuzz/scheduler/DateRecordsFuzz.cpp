// Any bytes as the list files of both sources, any date (leap days and month ends included) and any
// weekend and vacation settings: the records of the date come out sorted by time and numbered 1..n,
// each with a well-formed time, and no kind the rule leaves out on that date appears.
#include <QDate>
#include <QRegularExpression>

#include "fuzz/FuzzSupport.h"
#include "records/ListFile.h"
#include "scheduler/DateRecords.h"

namespace {

using scheduler::DateRules;

QDate DateOf(fuzz::Input& in) {
  const int year = 1999 + in.Byte() % 32;  // leap and common years, 2000 among them
  const int month = 1 + in.Byte() % 12;
  const int day = 1 + in.Byte() % 31;
  const QDate first(year, month, 1);
  return QDate(year, month, std::min(day, first.daysInMonth()));  // a day beyond the month is its end
}

DateRules RulesOf(fuzz::Input& in) {
  DateRules r;
  for (int& w : r.weekendDays) w = in.Byte() % 8;
  const int flags = in.Byte();
  for (int i = 0; i < 6; ++i) r.vacationFlags[i] = flags >> i & 1 ? "1" : "0";
  r.startMonth = QString::number(in.Byte() % 12);
  r.startDay = QString::number(1 + in.Byte() % 31);
  r.endMonth = QString::number(in.Byte() % 12);
  r.endDay = QString::number(1 + in.Byte() % 31);
  const int hide = in.Byte();
  r.hidee = hide & 1;
  r.hidew = hide >> 1 & 1;
  return r;
}

bool WellFormedTime(const QString& time) {
  static const QRegularExpression form("^([01][0-9]|2[0-3]):[0-5][0-9]$");
  for (qsizetype at = 0; at < time.size(); at += 5)
    if (!form.match(time.mid(at, 5)).hasMatch()) return false;
  return true;
}

// The kinds whose rows may not appear on the date.
bool LeftOut(const QString& kindName, const QDate& date, const DateRules& r, scheduler::DateUse use) {
  const bool picked = use == scheduler::DateUse::Picked;
  const bool vacation = r.vacationFlags[0] == "1" &&
                        scheduler::InVacationPeriod(QString::number(date.month()), QString::number(date.day()), r);
  const int weekday = scheduler::WeekdayNumber(date);
  const QString weekdayName = records::KindNames()[weekday == 1 ? 7 : weekday - 1];
  if (kindName == "Everyday")
    return std::count(r.weekendDays.begin(), r.weekendDays.end(), weekday) > 0 || (picked && r.hidee == 1) ||
           (vacation && r.vacationFlags[1] == "1");
  for (int k = 1; k <= 7; ++k)
    if (kindName == records::KindNames()[k])
      return kindName != weekdayName || (picked && r.hidew == 1) || (vacation && r.vacationFlags[2] == "1");
  if (kindName == "Each year") return vacation && r.vacationFlags[3] == "1";
  if (kindName == "Each month") return vacation && r.vacationFlags[4] == "1";
  if (kindName.startsWith("LD of month")) return vacation && r.vacationFlags[5] == "1";
  return kindName != "Special day";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const QDate date = DateOf(in);
  const DateRules rules = RulesOf(in);
  const int how = in.Byte();
  const auto source = how & 1 ? scheduler::Source::Reminder : scheduler::Source::Action;
  const auto use = how & 2 ? scheduler::DateUse::Picked : scheduler::DateUse::Today;

  const QString folder = fuzz::FreshFolder();
  // Each part: a byte that names the kind and the file (action or reminder), then the file.
  for (const QByteArray& part : in.Files()) {
    if (part.isEmpty()) continue;
    const int which = static_cast<unsigned char>(part[0]);
    const auto variant = which / records::kKindCount & 1 ? records::ListVariant::Reminder : records::ListVariant::Action;
    fuzz::WriteFile(records::ListFilePath(folder, which % records::kKindCount, variant), part.mid(1));
  }

  const auto result = scheduler::RecordsOfDate(folder, date, rules, source, use);
  const auto& rows = result.rows;
  const int timeLength = source == scheduler::Source::Action ? 10 : 5;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    fuzz::Require(rows[i].n == i + 1, "rows are numbered 1..n");
    fuzz::Require(i == 0 || rows[i - 1].time <= rows[i].time, "rows are sorted by time");
    fuzz::Require(rows[i].time.size() == timeLength && WellFormedTime(rows[i].time), "a row's time is well formed");
    fuzz::Require(source == scheduler::Source::Reminder || rows[i].field.startsWith("shm"), "an action row shows a message");
    fuzz::Require(!LeftOut(rows[i].kindName, date, rules, use), "no kind the rule leaves out appears");
  }
  const int lastTime = rows.isEmpty() ? 0 : QString(rows.last().time.left(5)).remove(':').toInt();
  fuzz::Require(result.lastTime == lastTime, "the last time is the last row's");
  return 0;
}
