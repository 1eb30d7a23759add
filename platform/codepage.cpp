#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <iterator>
#include <optional>

namespace platform {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five undefined bytes map to themselves.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LEMark("\xFF\xFE");
const QByteArray kUtf16BEMark("\xFE\xFF");

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b < 0xA0 ? QChar(kHighControls[b - 0x80]) : QChar(b));
  }
  return text;
}

std::optional<QByteArray> EncodeWindows1252(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes.append(static_cast<char>(u));
      continue;
    }
    const auto* at = std::find(std::begin(kHighControls), std::end(kHighControls), u);
    if (at == std::end(kHighControls)) return std::nullopt;
    bytes.append(static_cast<char>(0x80 + (at - std::begin(kHighControls))));
  }
  return bytes;
}

bool ValidUtf8(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);  // the decoder runs only when its result is taken
  return !utf8.hasError();
}

QString DecodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  return decoder.decode(bytes);
}

QByteArray EncodeUtf16(const QString& text, QStringConverter::Encoding encoding) {
  QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
  return encoder.encode(text);
}
}  // namespace

QString DecodeText(const QByteArray& bytes) {
  // Most lines are plain ASCII, which reads the same in every encoding: no decoder is needed.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(bytes);
}

QByteArray EncodeText(const QString& text) { return text.toUtf8(); }

FileEncoding EncodingOf(const QByteArray& fileBytes) {
  if (fileBytes.startsWith(kUtf8Mark)) return FileEncoding::Utf8WithMark;
  if (fileBytes.startsWith(kUtf16LEMark)) return FileEncoding::Utf16LE;
  if (fileBytes.startsWith(kUtf16BEMark)) return FileEncoding::Utf16BE;
  return ValidUtf8(fileBytes) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

QByteArray SuiteBytes(const QByteArray& fileBytes) {
  switch (EncodingOf(fileBytes)) {
    case FileEncoding::Utf8WithMark:
      return fileBytes.mid(kUtf8Mark.size());
    case FileEncoding::Utf16LE:
      return EncodeText(DecodeUtf16(fileBytes.mid(kUtf16LEMark.size()), QStringConverter::Utf16LE));
    case FileEncoding::Utf16BE:
      return EncodeText(DecodeUtf16(fileBytes.mid(kUtf16BEMark.size()), QStringConverter::Utf16BE));
    case FileEncoding::Utf8:
    case FileEncoding::Windows1252:
      break;
  }
  return fileBytes;
}

QByteArray EncodeFile(const QString& text, FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::Utf8WithMark:
      return kUtf8Mark + EncodeText(text);
    case FileEncoding::Utf16LE:
      return kUtf16LEMark + EncodeUtf16(text, QStringConverter::Utf16LE);
    case FileEncoding::Utf16BE:
      return kUtf16BEMark + EncodeUtf16(text, QStringConverter::Utf16BE);
    case FileEncoding::Windows1252:
      if (auto bytes = EncodeWindows1252(text)) return *bytes;
      break;
    case FileEncoding::Utf8:
      break;
  }
  return EncodeText(text);
}

}  // namespace platform
