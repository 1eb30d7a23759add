// What the fuzz targets share: a scratch program folder and the cutting of one input into parts.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A private program folder for this process (on a memory file system when there is one), empty
// at every call; the settings file and the program folder of the suite point into it.
QString FreshFolder();

// A second empty folder beside it, for export and import folders.
QString FreshOtherFolder();

void WriteFile(const QString& path, const QByteArray& bytes);

// Stops the run with the reason when a property does not hold, so the fuzzer keeps the input.
void Require(bool holds, const char* what);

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
