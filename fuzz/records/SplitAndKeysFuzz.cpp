// Any bytes through the splitting rule and the key readers of every kind: nothing may crash.
#include <QByteArray>
#include <cstdint>

#include "records/ListFile.h"
#include "records/RecordKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const auto& record : records::SplitList(bytes)) {
    for (int kind = -1; kind <= records::kKindCount; ++kind) {
      const auto parts = records::ParseActionKey(kind, record.key);
      const auto messageKey = records::MessageTimeKey(kind, record.key);
      if (parts.has_value() != messageKey.has_value()) __builtin_trap();
      // A key that reads back must be made again unchanged.
      if (parts && records::MakeActionKey(kind, *parts) != record.key) __builtin_trap();
    }
    records::MessageText(record.field);
    records::MessageField(record.field);
  }
  return 0;
}
