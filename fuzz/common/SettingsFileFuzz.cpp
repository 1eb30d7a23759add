// Any bytes as the settings file, then one key written over it. Every read gives at most 254
// characters; the written value reads back as it was written (line breaks blanked); every other key
// keeps its value. What the write leaves reads, and takes a second write, as the same bytes read anew.
#include <QFile>
#include <QHash>
#include <QStringList>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/codepage.h"

namespace {

// The names of the table and every name the file seems to hold (what stands before a "=").
QStringList KeysToWatch(const QByteArray& file) {
  QStringList keys;
  for (const auto& d : common::DefaultSettings()) keys << d.key;
  for (const QByteArray& line : file.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) keys << platform::DecodeText(line.left(eq)).trimmed();
  }
  keys.removeDuplicates();
  return keys;
}

// How a stored value reads back: line breaks were blanked by the writer, and the reader gives at
// most 254 characters; nothing else of it is lost.
QString AsReadBack(QString value) {
  value.replace('\r', ' ').replace('\n', ' ');
  if (value.size() > kIniValueMax) value.truncate(value[kIniValueMax - 1].isHighSurrogate() ? kIniValueMax - 1 : kIniValueMax);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const auto table = common::DefaultSettings();
  const QString key = table[in.Byte() % table.size()].key;
  QByteArray valueBytes;
  for (int n = in.Byte(); n > 0; --n) valueBytes += char(in.Byte());
  const QString value = platform::DecodeText(valueBytes);
  const QByteArray file = in.Rest();

  fuzz::FreshFolder();
  fuzz::WriteFile(SettingsFile, file);
  const QStringList keys = KeysToWatch(file);
  QHash<QString, QString> before;
  for (const QString& k : keys) {
    before[k] = ReadIni(k);
    fuzz::Require(before[k].size() <= kIniValueMax, "a read gives at most 254 characters");
  }

  WriteIni(key, value);
  fuzz::Require(ReadIni(key) == AsReadBack(value), "the written value reads back");
  QHash<QString, QString> after;
  for (const QString& k : keys) {
    after[k] = ReadIni(k);
    if (k.compare(key, Qt::CaseInsensitive) != 0) fuzz::Require(after[k] == before[k], "every other key keeps its value");
  }
  QByteArray written;
  if (QFile f(SettingsFile); f.open(QIODevice::ReadOnly)) written = f.readAll();
  const QString second = table[(in.Byte() + 1) % table.size()].key;
  WriteIni(second, "2nd");
  QByteArray writtenTwice;
  if (QFile f(SettingsFile); f.open(QIODevice::ReadOnly)) writtenTwice = f.readAll();

  // The same bytes under another name: a reading made anew.
  const QString anew = SettingsFile + ".anew";
  fuzz::WriteFile(anew, written);
  for (const QString& k : keys)
    fuzz::Require(ReadIni(anew, "Settings", k, "?") == after[k], "a key reads the same after the write as read anew");
  WriteIni(anew, "Settings", second, "2nd");
  QByteArray anewTwice;
  if (QFile f(anew); f.open(QIODevice::ReadOnly)) anewTwice = f.readAll();
  fuzz::Require(anewTwice == writtenTwice, "a second write makes the same bytes as one from a reading made anew");
  return 0;
}
