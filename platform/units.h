// Twips, colour numbers and fonts as the settings file stores them.
#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

namespace platform {

constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A colour stored as the decimal number 0x00BBGGRR (red in the low byte).
QColor ColorFromNumber(qint64 number);
qint64 NumberFromColor(const QColor& color);

QFont MakeFont(const QString& name, double pointSize, bool bold, bool italic);

// The primary screen in twips.
int ScreenWidthTwips();
int ScreenHeightTwips();

}  // namespace platform
