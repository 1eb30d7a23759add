// Reading the message line of "m.rdf" back into what a message window shows.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

#include "common/Settings.h"

namespace msgwin {

using common::kLargestPoints;
using common::kLargestTwips;
using common::kLongestCloseMinutes;

struct MessageContent {
  QString time;
  double timeSize = 12;
  QColor timeColor;
  int closeMinutes = 0;  // 0: the window stays until clicked
  int widthTwips = 0;
  int heightTwips = 0;
  QColor windowColor, backgroundColor, textColor;
  double fontSize = 10;
  QString fontName;
  bool bold = false;
  bool italic = false;
  QString message;  // line breaks as "\n"
};

// The 14 fields; nothing for a line that is short, empty or holds values a window cannot take.
std::optional<MessageContent> ReadMessageLine(const QByteArray& bytes);

// The same from a file; nothing when it is missing or damaged.
std::optional<MessageContent> ReadMessageFile(const QString& path);

// The argument that starts a message window on the message line its standard input brings, where
// "m.rdf" could not be written.
inline const QString kMessageOnInput = QStringLiteral("--message-on-input");

// The bytes of the file; nothing when it is missing or longer than any message (64 MB).
std::optional<QByteArray> ReadMessageBytes(const QString& path);

}  // namespace msgwin
