// A temporary program folder with its settings file and a pinned clock, for tests of the record store.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/INIFunctions.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/ListFile.h"
#include "records/RecordStore.h"

// Gives each test a fresh temporary folder as the program folder, with its own settings file and a
// fixed clock, so loads, saves and date checks start alike every time.
class StoreFolder : public ::testing::Test {
 protected:
  // The program folder is set first because the settings file is derived from it and every
  // WriteIni below writes there; ediset starts at "0" so a test can see a real save turn it into
  // "2".
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    WriteIni("DIS", "1");
    WriteIni("ediset", "0");
    platform::SetClock(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
  }
  void TearDown() override { platform::ReleaseClock(); }

  QString Path(const QString& name) const { return dir.filePath(name); }
  void Put(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A missing or unreadable name gives an empty array, the same as an empty file would.
  QByteArray Bytes(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
  QStringList Keys(const records::RecordStore& store, int kind) const {
    QStringList keys;
    for (const auto& r : store.List[kind]) keys << r.key;
    return keys;
  }
  QList<int> Marks(const records::RecordStore& store, int kind) const {
    QList<int> marks;
    for (const auto& r : store.List[kind]) marks << r.mark;
    return marks;
  }

  QTemporaryDir dir;
};
