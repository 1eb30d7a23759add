// Bytes of the suite's files to text and back: UTF-8 here, Windows-1252 for files from a Windows system.
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Valid UTF-8 is taken as such; anything else is read as Windows-1252.
QString DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const QString& text);

}  // namespace platform
