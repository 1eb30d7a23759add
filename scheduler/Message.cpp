#include "scheduler/Message.h"

#include <QFontMetrics>
#include <climits>
#include <cmath>
#include <limits>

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

// The width of a line, or of a start of it at least `enough` pixels wide: a longer start is measured
// only while the shorter one falls short, so the work stays near what the answer needs.
double LineWidthUpTo(const QFontMetricsF& metrics, QStringView line, double enough) {
  for (qsizetype length = 4096;; length *= 2) {
    if (length >= line.size() || !std::isfinite(enough)) return metrics.horizontalAdvance(line.toString());
    const double width = metrics.horizontalAdvance(line.first(length).toString());
    if (width >= enough) return width;
  }
}

}  // namespace

double FontMeasurer::WidthTwips(const QString& text) {
  return WidthTwipsUpTo(text, std::numeric_limits<double>::infinity());
}

double FontMeasurer::WidthTwipsUpTo(const QString& text, double enough) {
  QFontMetricsF metrics(font_);
  const double enoughPixels = enough / platform::kTwipsPerPixel;
  double widest = 0;
  for (QStringView line : QStringView(text).tokenize(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    widest = std::max(widest, LineWidthUpTo(metrics, line, enoughPixels));
    if (widest >= enoughPixels) break;
  }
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
  const int lineWidth = std::max(1, WholeNumber(settings.mwidth));  // a zero width must not divide
  // From this width on the message has more lines than a fitted window takes, however much wider.
  const double enough = double(std::max(0, settings.cbov2.toInt() - breaks)) * lineWidth;
  const double width = std::min(measurer.WidthTwipsUpTo(text, enough), double(INT_MAX));
  size.lines = static_cast<int>(std::min<qint64>(INT_MAX, qint64(breaks) + std::lround(width) / lineWidth + 1));
  if (size.lines > settings.cbov2.toInt()) {
    size.height = WholeNumber(settings.mheith2);
    size.big = true;
  } else if (size.lines < settings.cbov.toInt()) {
    size.height = WholeNumber(settings.mheith);
  } else {
    QStringList xs;
    for (int i = 0; i < size.lines; ++i) xs << "X";
    size.height = static_cast<int>(std::lround(measurer.HeightTwips(xs.join("\r\n"))));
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
  // Field by field, so that a message of megabytes is not first joined into another copy.
  QByteArray bytes;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) bytes += "*%*";
    bytes += platform::EncodeText(fields[i]);
  }
  bytes += "\r\n";
  return bytes;
}

bool WriteMessageFile(const QString& folder, const QStringList& fields) {
  return WriteMessageBytes(folder, MessageLineBytes(fields));
}

bool WriteMessageBytes(const QString& folder, const QByteArray& bytes) {
  return platform::ReplaceOrWriteInPlace(folder + "/m.rdf", bytes);
}

}  // namespace scheduler
