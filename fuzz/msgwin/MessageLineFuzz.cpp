// Any bytes in "m.rdf": the reader either gives sane content or nothing, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "msgwin/MessageLineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto content =
      msgwin::ReadMessageLine(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (content && (content->widthTwips < 1 || content->heightTwips < 1 || content->fontSize <= 0 ||
                  content->closeMinutes < 0))
    std::abort();
  return 0;
}
