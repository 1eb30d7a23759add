/*
 * Turns one saved message line into the MessageContent a window shows. The bytes are decoded, the
 * line ending is cut, and the text is split on "*%*". Numbers and colours are checked against the
 * window's limits, and any bad field rejects the whole line. The file readers only fetch the bytes
 * and hand them to ReadMessageLine.
 */
#include "msgwin/MessageLineReader.h"

#include <QFile>
#include <QStringList>
#include <cmath>

#include "platform/codepage.h"
#include "platform/suitefile.h"
#include "platform/units.h"

namespace msgwin {
namespace {

// Fields 0 to 12 are the settings, and everything from field 13 on is the message.
constexpr int kFields = 14;

// A comma counts as the decimal point, so " 12,5 " gives 12.5. Text that is not a number, infinite
// or outside low..high gives nothing.
std::optional<double> Number(const QString& text, double low, double high) {
  bool ok = false;
  QString t = text.trimmed();
  const double value = t.replace(',', '.').toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < low || value > high) return std::nullopt;
  return value;
}

// Only a whole number from 0 to 0xFFFFFF is accepted as a colour.
std::optional<QColor> Colour(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n < 0 || n > 0xFFFFFF) return std::nullopt;
  return platform::ColorFromNumber(n);
}

// "True" in any letter case is true, and anything else is false.
bool IsTrue(const QString& text) { return text.trimmed().compare("True", Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<MessageContent> ReadMessageLine(const QByteArray& bytes) {
  QString text = platform::DecodeText(platform::SuiteBytes(bytes));
  if (text.endsWith("\r\n")) text.chop(2);
  else if (text.endsWith('\n')) text.chop(1);
  QStringList fields = text.split("*%*");
  // With fewer than 14 pieces a setting is missing. More pieces mean the message itself held the
  // separator.
  if (fields.size() < kFields) return std::nullopt;
  // A separator inside the message belongs to the message.
  const QString message = fields.mid(kFields - 1).join("*%*");

  const auto timeSize = Number(fields[1], 1, kLargestPoints);
  const auto timeColor = Colour(fields[2]);
  const auto minutes = Number(fields[3], 0, kLongestCloseMinutes);
  const auto width = Number(fields[4], 1, kLargestTwips);
  const auto height = Number(fields[5], 1, kLargestTwips);
  const auto window = Colour(fields[6]);
  const auto background = Colour(fields[7]);
  const auto foreground = Colour(fields[8]);
  const auto fontSize = Number(fields[9], 1, kLargestPoints);
  if (!timeSize || !timeColor || !minutes || !width || !height || !window || !background || !foreground ||
      !fontSize)
    return std::nullopt;

  MessageContent c;
  c.time = fields[0];
  c.timeSize = *timeSize;
  c.timeColor = *timeColor;
  // The casts drop any fraction, so 2.9 minutes becomes 2.
  c.closeMinutes = static_cast<int>(*minutes);
  c.widthTwips = static_cast<int>(*width);
  c.heightTwips = static_cast<int>(*height);
  c.windowColor = *window;
  c.backgroundColor = *background;
  c.textColor = *foreground;
  c.fontSize = *fontSize;
  c.fontName = fields[10].trimmed();
  c.bold = IsTrue(fields[11]);
  c.italic = IsTrue(fields[12]);
  c.message = QString(message).replace("\r\n", "\n");
  return c;
}

std::optional<QByteArray> ReadMessageBytes(const QString& path) {
  platform::SuiteFile file = platform::ReadSuiteFile(path, platform::kMessageFileLimit);
  if (!file.Read()) return std::nullopt;
  return std::move(file.bytes);
}

std::optional<MessageContent> ReadMessageFile(const QString& path) {
  const auto bytes = ReadMessageBytes(path);
  return bytes ? ReadMessageLine(*bytes) : std::nullopt;
}

}  // namespace msgwin
