// Notebook's main window in a temporary program folder, with the clock pinned and message boxes logged.
#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "dayview/cal.h"
#include "dayview/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/support/Harness.h"

class NotebookFixture : public ::testing::Test {
 protected:
  // Saturday 2024-03-16 at the given time.
  static QDateTime Moment(const QString& hhmmss, const QDate& date = QDate(2024, 3, 16)) {
    return QDateTime(date, QTime::fromString(hhmmss, "hh:mm:ss"));
  }

  void SetUp() override {
    folder = std::make_unique<harness::ProgramFolder>();
    folder->replaceWithRecorder("Editor");
    platform::SetProgramFolder(folder->path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetClock(Moment("10:00:10"));
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes << call.text;
      return QMessageBox::Ok;
    });
    WriteSettings();
  }

  void TearDown() override {
    form.reset();
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }

  // The first-run defaults with these keys changed (a value "<missing>" leaves the key out).
  void WriteSettings(std::initializer_list<std::pair<QString, QString>> changes = {}) {
    QByteArray text = "[Settings]\r\n";
    for (const auto& d : common::DefaultSettings()) {
      QString value = d.value;
      for (const auto& [k, v] : changes)
        if (k == d.key) value = v;
      if (value != "<missing>") text += QByteArray(d.key) + "=" + value.toUtf8() + "\r\n";
    }
    folder->writeFile("Brovik_Studio.INI", text);
  }

  void WriteList(int kind, const QByteArray& records) {
    folder->writeFile(QString("list%1r.rdf").arg(kind), records + "\r\n");
  }

  // The window after its load and first activation; `start` also runs the start-up timer.
  notebook::frmMain& Open(bool start = true) {
    form = std::make_unique<notebook::frmMain>();
    form->Form_Load();
    form->ShowBoth();
    form->Form_Activate();
    form->Timer1_Tick();  // the clock ticks before the start-up timer, as at a real start
    if (start) form->Timer2_Tick();
    return *form;
  }

  // Moves the clock and lets the clock timer see it.
  void Tick(const QDateTime& moment) {
    platform::SetClock(moment);
    form->Timer1_Tick();
  }

  static void ClickRow(QTreeWidget* list, int row) {
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QList<int> Selected(const QTreeWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->isSelected()) rows << i;
    return rows;
  }
  static QList<int> Icons(const QTreeWidget* list) {
    QList<int> icons;
    for (int i = 0; i < list->topLevelItemCount(); ++i) icons << list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return icons;
  }
  static QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
    return texts;
  }

  std::unique_ptr<harness::ProgramFolder> folder;
  std::unique_ptr<notebook::frmMain> form;
  QStringList boxes;
};
