#include "scheduler/Message.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/units.h"

namespace scheduler {
namespace {

// A size as the settings reader accepts it, a decimal comma included.
int WholeNumber(const QString& text) {
  return static_cast<int>(std::lround(QString(text).trimmed().replace(',', '.').toDouble()));
}

QStringList LabelLines(const QString& text) {
  QString plain = text;
  plain.replace("\r\n", "\n");
  return plain.split('\n');
}

}  // namespace

double FontMeasurer::WidthTwips(const QString& text) {
  QFontMetricsF metrics(font_);
  double widest = 0;
  for (const QString& line : LabelLines(text)) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest * platform::kTwipsPerPixel;
}

double FontMeasurer::HeightTwips(const QString& text) {
  QFontMetricsF metrics(font_);
  return LabelLines(text).size() * metrics.lineSpacing() * platform::kTwipsPerPixel;
}

MessageSize SizeMessage(const QString& text, const MessageSettings& settings, TextMeasurer& measurer,
                        int screenHeightTwips) {
  MessageSize size;
  const int breaks = text.count("\r\n");
  const int width = static_cast<int>(std::lround(measurer.WidthTwips(text)));
  const int lineWidth = std::max(1, WholeNumber(settings.mwidth));  // a zero width must not divide
  size.lines = breaks + width / lineWidth + 1;
  QStringList xs;
  for (int i = 0; i < size.lines; ++i) xs << "X";
  const int measured = static_cast<int>(std::lround(measurer.HeightTwips(xs.join("\r\n"))));
  if (size.lines > settings.cbov2.toInt()) {
    size.height = WholeNumber(settings.mheith2);
    size.big = true;
  } else {
    size.height = size.lines < settings.cbov.toInt() ? WholeNumber(settings.mheith) : measured;
  }
  if (size.height + kScreenMargin > screenHeightTwips) {
    size.height = screenHeightTwips - kScreenMargin;
    size.big = true;
  }
  return size;
}

QStringList MessageLineFields(const MessageSettings& s, const QString& time, int height, const QString& text) {
  return {time,    s.mts,    s.mtc,  s.vclose, s.mwidth, QString::number(height), s.mformc,
          s.mbgc,  s.mforec, s.mfsize, s.mfont, s.mbold,  s.mital,                text};
}

QByteArray MessageLineBytes(const QStringList& fields) {
  return platform::EncodeText(fields.join("*%*")) + "\r\n";
}

bool WriteMessageFile(const QString& folder, const QStringList& fields) {
  return platform::ReplaceOrWriteInPlace(folder + "/m.rdf", MessageLineBytes(fields));
}

}  // namespace scheduler
