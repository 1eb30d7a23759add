/*
 * Converts between bytes and text for the suite's files. Decoding passes ASCII straight through,
 * then tries strict UTF-8, then falls back to Windows-1252, using a 32-entry table for bytes
 * 0x80..0x9F. EncodeWindows1252 inverts that table. EncodingOf picks an encoding from a byte-order
 * mark or, without one, from IsUtf8. SuiteBytes turns a file's bytes into UTF-8 without a mark,
 * and EncodeFile writes text back in the encoding found, falling back to UTF-8.
 */
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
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
    // For example, 0x80 becomes table entry 0, U+20AC, while 0x41 and 0xE9 map to the code point
    // of the same value.
    text.append(b >= 0x80 && b < 0xA0 ? QChar(kHighControls[b - 0x80]) : QChar(b));
  }
  return text;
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

std::optional<QByteArray> EncodeWindows1252(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // ASCII and U+00A0..U+00FF keep their value as a byte. Everything else must be found in the
    // table: U+20AC is at index 0 and becomes 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes.append(static_cast<char>(u));
      continue;
    }
    const auto* at = std::find(std::begin(kHighControls), std::end(kHighControls), u);
    // One character outside both ranges, such as U+4E00, fails the whole text.
    if (at == std::end(kHighControls)) return std::nullopt;
    bytes.append(static_cast<char>(0x80 + (at - std::begin(kHighControls))));
  }
  return bytes;
}

bool IsUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Plain ASCII, most of any settings or list file, eight bytes at a time.
    while (end - p >= 8) {
      quint64 eight;
      std::memcpy(&eight, p, 8);
      // Any byte with its top bit set ends the fast path, and the scan goes on byte by byte from
      // there.
      if (eight & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char b = *p;
    if (b < 0x80) {
      ++p;
      continue;
    }
    // The second byte's range depends on the first (no overlong form, no surrogate, at most U+10FFFF).
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 would only start overlong forms, so they fall to the reject branch, as do
    // continuation bytes and F5..FF used as lead bytes.
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      // E0 needs a second byte of A0 or more to avoid overlong forms, and ED at most 9F to exclude
      // surrogates.
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      // F0 needs 90 or more, and F4 at most 8F to stay within U+10FFFF.
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The lead byte and its continuation bytes must all fit. A lead C3 as the last byte gives end
    // - p = 1 with more = 1, which fails.
    if (end - p <= more) return false;
    if (p[1] < low || p[1] > high) return false;
    for (int i = 2; i <= more; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += more + 1;
  }
  return true;
}

QString DecodeText(const QByteArray& bytes) {
  // Most lines are plain ASCII, which reads the same in every encoding: no decoder is needed.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // Any malformed sequence makes the whole text fall back to Windows-1252, not just the bad bytes.
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(bytes);
}

QByteArray EncodeText(const QString& text) { return text.toUtf8(); }

FileEncoding EncodingOf(const QByteArray& fileBytes) {
  if (fileBytes.startsWith(kUtf8Mark)) return FileEncoding::Utf8WithMark;
  if (fileBytes.startsWith(kUtf16LEMark)) return FileEncoding::Utf16LE;
  if (fileBytes.startsWith(kUtf16BEMark)) return FileEncoding::Utf16BE;
  // An empty file counts as Utf8.
  return IsUtf8(fileBytes) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

QByteArray SuiteBytes(const QByteArray& fileBytes) { return SuiteBytes(fileBytes, EncodingOf(fileBytes)); }

QByteArray SuiteBytes(const QByteArray& fileBytes, FileEncoding encoding) {
  switch (encoding) {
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
  // UTF-8 and Windows-1252 bytes are returned unconverted.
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
      // Text that Windows-1252 cannot hold falls through to UTF-8 below.
      if (auto bytes = EncodeWindows1252(text)) return *bytes;
      break;
    case FileEncoding::Utf8:
      break;
  }
  return EncodeText(text);
}

}  // namespace platform
