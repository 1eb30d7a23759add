// Bytes of the suite's files to text and back: UTF-8 here, Windows-1252 for files from a Windows system.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform {

// Valid UTF-8 is taken as such; anything else is read as Windows-1252.
QString DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const QString& text);

// How a whole file is encoded: by its byte-order mark; without one, UTF-8 when its bytes are
// valid UTF-8, else Windows-1252.
enum class FileEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, Windows1252 };
FileEncoding EncodingOf(const QByteArray& fileBytes);

// Whether the bytes are UTF-8 as the decoder takes it: no overlong form, no surrogate, nothing past
// U+10FFFF. Looks at each byte once and makes no text, so a file of megabytes is checked at once.
bool IsUtf8(QByteArrayView bytes);

// Text as Windows-1252 bytes; nothing when a character has no place in it.
std::optional<QByteArray> EncodeWindows1252(const QString& text);

// The bytes of a file as the suite's readers take them: without a byte-order mark, UTF-16 turned
// into UTF-8, so that a mark never becomes part of a name or of a first field and every separator
// and line end is found as in the suite's own files. Other bytes stay as they are.
QByteArray SuiteBytes(const QByteArray& fileBytes);
// The same, for bytes whose encoding is known already.
QByteArray SuiteBytes(const QByteArray& fileBytes, FileEncoding encoding);

// Text for a file of the given encoding, with its mark where it had one. A text that Windows-1252
// cannot hold whole is written in UTF-8, this platform's code page, rather than lose a character.
QByteArray EncodeFile(const QString& text, FileEncoding encoding);

}  // namespace platform
