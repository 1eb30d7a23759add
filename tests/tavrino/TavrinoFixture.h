// A Tavrino of forms in a temporary program folder, with the clock pinned and message boxes logged.
#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/msgbox.h"
#include "tavrino/frmMain.h"
#include "tests/support/Harness.h"

using tavrino::frmMain;

class TavrinoFixture : public ::testing::Test {
 protected:
  // Saturday 2024-03-16, 10:00:10.
  static QDateTime Moment(const QString& hhmmss = "10:00:10");

  void SetUp() override;
  void TearDown() override;

  // The first-run defaults with these keys changed (a value "<missing>" leaves the key out).
  void WriteSettings(std::initializer_list<std::pair<QString, QString>> changes = {});
  void Set(const QString& key, const QString& value);
  QString Setting(const QString& key) const;
  // An Everyday record: action time, message time, message.
  void WriteEveryday(std::initializer_list<std::tuple<QString, QString, QString>> records);
  // The Actions window after its load and first activation; `start` also runs the start-up timer.
  frmMain& Open(bool start = true);
  QStringList MessageFields() const;  // "m.rdf" split, empty when missing
  // Puts the built program back in the place of its recorder stand-in.
  void UseRealProgram(const QString& name);
  // Whether a process of the folder's program runs (a process that has ended counts as gone at once).
  bool Runs(const QString& name) const;
  // Whether a process of the folder's program runs with its closing wired (it catches SIGTERM).
  bool Ready(const QString& name) const;

  std::unique_ptr<harness::ProgramFolder> folder;
  std::unique_ptr<frmMain> form;
  QStringList boxes;  // message boxes shown
};
