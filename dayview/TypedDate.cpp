#include "dayview/TypedDate.h"

#include <QStringList>

namespace dayview {
namespace {

// The parts of the keys; nothing when a key is neither a digit nor a separator, or a separator
// closes no part.
std::optional<QStringList> Parts(const QString& typed) {
  QStringList parts;
  QString part;
  bool closedByLength = false;  // a separator may follow a part its digits already closed
  for (const QChar c : typed) {
    if (IsDateDigit(c)) {
      part += c;
      closedByLength = false;
      if (part.size() == (parts.size() < 2 ? 2 : 4)) {
        parts << part;
        part.clear();
        closedByLength = true;
      }
    } else if (IsDateSeparator(c)) {
      if (!part.isEmpty()) {
        parts << part;
        part.clear();
      } else if (!closedByLength) {
        return std::nullopt;
      }
      closedByLength = false;
    } else {
      return std::nullopt;
    }
  }
  if (!part.isEmpty()) parts << part;
  return parts;
}

}  // namespace

std::optional<QDate> TypedDate(const QString& typed, const QDate& shown, const QDate& first, const QDate& last) {
  const std::optional<QStringList> parts = Parts(typed);
  if (!parts || parts->isEmpty() || parts->size() > 3) return std::nullopt;
  if (parts->size() == 3 && parts->at(2).size() != 4) return std::nullopt;
  const int day = parts->at(0).toInt();
  const int month = parts->size() > 1 ? parts->at(1).toInt() : shown.month();
  const int year = parts->size() > 2 ? parts->at(2).toInt() : shown.year();
  const QDate date(year, month, day);
  if (!date.isValid() || date < first || date > last) return std::nullopt;
  return date;
}

QString TypedDateText(const QString& typed) {
  const std::optional<QStringList> parts = Parts(typed);
  return parts ? parts->join('/') : typed;
}

bool IsDateDigit(QChar c) { return c >= '0' && c <= '9'; }

bool IsDateSeparator(QChar c) { return c == '/' || c == '.' || c == '-' || c == ' '; }

}  // namespace dayview
