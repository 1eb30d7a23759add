// What the fuzz targets share: a scratch program folder and the cutting of one input into parts.
#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "records/ListFile.h"

namespace fuzz {

// A private program folder for this process (on a memory file system when there is one), empty
// at every call; the settings file and the program folder of the suite point into it.
QString FreshFolder();

// A second empty folder beside it, for export and import folders.
QString FreshOtherFolder();

void WriteFile(const QString& path, const QByteArray& bytes);

// Stops the run with the reason when a property does not hold, so the fuzzer keeps the input.
void Require(bool holds, const char* what);

// The records the Editor's load must keep from a list file of the kind, in file order, keys without
// leading blanks: those whose field begins "shm" and whose key follows the kind's layout, less the
// Special day records dated before dropBefore (yyyymmdd; empty keeps them all).
QList<records::RawRecord> RecordsALoadKeeps(const QByteArray& file, int kind, const QString& dropBefore);

// The records as an import takes them in: a lone LF of a message becomes CR LF, as the Editor
// stores its line breaks.
QList<records::RawRecord> AsImported(QList<records::RawRecord> records);

// Each distinct key and field once, the first of them; T has `key` and `field`.
template <typename T>
QList<T> Distinct(const QList<T>& all) {
  QList<T> out;
  QSet<std::pair<QString, QString>> seen;
  for (const T& r : all)
    if (!seen.contains({r.key, r.field})) {
      seen.insert({r.key, r.field});
      out.append(r);
    }
  return out;
}

// Reads an input front to back; what runs out reads as zero or empty.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
  int Byte();
  QByteArray Rest();
  // The rest cut at every NUL: the files of a target that takes several (no real list file holds a NUL).
  QList<QByteArray> Files();

 private:
  QByteArray bytes_;
  qsizetype at_ = 0;
};

}  // namespace fuzz
