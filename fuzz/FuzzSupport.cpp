/*
 * Sets up the fuzz targets' scratch folders and reads their inputs. One root per process, under
 * /dev/shm when it exists and otherwise the temp path, is made at first use and removed at exit.
 * Each Fresh call empties and recreates a named folder inside it, and FreshFolder sets the program
 * folder before deriving the settings file from it.
 */
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "common/INIFunctions.h"
#include "platform/paths.h"
#include "records/RecordKeys.h"

namespace fuzz {
namespace {

// Never destroyed, so the clean-up at exit can still name it.
const QString& Scratch() {
  static const QString* const root = [] {
    const QString base = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
    // The process id keeps parallel fuzzer processes apart; the removal below clears whatever an
    // earlier process with the same id left.
    auto* path = new QString(base + "/suite-fuzz-" + QString::number(QCoreApplication::applicationPid()));
    QDir(*path).removeRecursively();
    QDir().mkpath(*path);
    std::atexit([] { QDir(*root).removeRecursively(); });
    return path;
  }();
  return *root;
}

QString Fresh(const QString& name) {
  QDir dir(Scratch() + "/" + name);
  dir.removeRecursively();
  QDir().mkpath(dir.path());
  return dir.path();
}

}  // namespace

QString FreshFolder() {
  const QString folder = Fresh("program");
  platform::SetProgramFolder(folder);
  common::SetSettingsFileFromProgramFolder();
  return folder;
}

QString FreshOtherFolder() { return Fresh("other"); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  Require(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "scratch file written");
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

QList<records::RawRecord> RecordsALoadKeeps(const QByteArray& file, int kind, const QString& dropBefore) {
  QList<records::RawRecord> kept;
  for (const records::RawRecord& r : records::SplitList(file)) {
    QString key = r.key;
    while (key.startsWith(' ')) key.remove(0, 1);
    // Leading blanks are stripped before the key is parsed, as the load does.
    if (!r.field.startsWith("shm") || !records::ParseActionKey(kind, key)) continue;
    // An empty dropBefore drops nothing, since no string sorts before the empty one.
    if (kind == records::SpecialDay && key.left(8) < dropBefore) continue;
    kept.append({key, r.field});
  }
  return kept;
}

QList<records::RawRecord> AsImported(QList<records::RawRecord> records) {
  // Going through LF first keeps an existing CR LF from growing: "a\r\nb" becomes "a\nb", then
  // "a\r\nb" again, not "a\r\r\nb".
  for (records::RawRecord& r : records) r.field.replace("\r\n", "\n").replace('\n', "\r\n");
  return records;
}

// Once the bytes run out, every call gives 0 and the position stays put.
int Input::Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }

QByteArray Input::Rest() {
  QByteArray rest = bytes_.mid(at_);
  at_ = bytes_.size();
  return rest;
}

// Two NULs give three parts; an empty rest gives one empty file.
QList<QByteArray> Input::Files() { return Rest().split('\0'); }

}  // namespace fuzz
