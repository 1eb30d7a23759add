// A temporary program folder whose settings file holds every first-run default.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <utility>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/paths.h"

class SettingsFolder : public ::testing::Test {
 protected:
  // Points the program folder at the fresh temporary directory before the settings file is derived
  // from it, so each test gets its own settings file, then writes every first-run default so each
  // key starts from that value.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    QList<std::pair<QString, QString>> defaults;
    for (const auto& d : common::DefaultSettings()) defaults.append(std::pair<QString, QString>(d.key, d.value));
    ASSERT_TRUE(WriteIniAll(defaults));
  }

  void WriteFile(const QString& name, const QByteArray& bytes = "x") const {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QByteArray ReadFile(const QString& name) const {
    QFile f(dir.filePath(name));
    // A file that cannot be opened reads as "(missing)", so a comparison with expected bytes fails
    // visibly instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }

  // Created per test and removed with the fixture.
  QTemporaryDir dir;
};
