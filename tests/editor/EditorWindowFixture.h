// The Editor's window opened in a temporary program folder, with helpers to drive it as a person would.
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "common/INIFunctions.h"
#include "editor/frmMain.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

using editor::frmMain;

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::SetProgramFolder(dir.path());
    common::SetSettingsFileFromProgramFolder();
    platform::SetProgramTitle("Editor");
    platform::SetClock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes.push_back(call);
      return (call.buttons & reply) ? reply : QMessageBox::Ok;
    });
    WriteIni("DIS", "1");
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }

  // The window as the Editor opens it: loaded, shown, settings applied, lists loaded.
  void Open() {
    form = std::make_unique<frmMain>();
    form->show();
    form->pActiv();
    form->Timer2_Timer();
  }

  void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray ReadFile(const QString& name) {
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }

  void Times(const QString& action, const QString& message) {
    form->cboHour->setCurrentText(action.left(2));
    form->cboMinute->setCurrentText(action.mid(3));
    form->cboHour2->setCurrentText(message.left(2));
    form->cboMinute2->setCurrentText(message.mid(3));
  }
  void Message(const QString& text) {
    form->Text1->setFocus();
    form->Text1->clear();
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(form->Text1, Qt::Key_Return);
      QTest::keyClicks(form->Text1, lines[i]);
    }
  }
  void Add() { QTest::mouseClick(form->btn[0], Qt::LeftButton); }
  // One record added to the kind shown, then " Stand by ", with only the boxes of the save kept.
  void AddACallAndStandBy() {
    Times("07:00", "08:00");
    Message("Call");
    Add();
    boxes.clear();
    QTest::mouseClick(form->btnn[0], Qt::LeftButton);
  }
  QString Cell(int row, int column) { return form->List[12]->topLevelItem(row)->text(column); }

  // A click on row n (1-based) of the visible list.
  void ClickRow(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTreeWidget* list = form->List[12];
    const QRect place = list->visualItemRect(list->topLevelItem(n - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, place.center());
  }
  // The 1-based positions of the selected rows of the visible list and of the kind's hidden list.
  std::vector<int> ShownSelection() {
    std::vector<int> rows;
    for (int i = 0; i < form->List[12]->topLevelItemCount(); ++i)
      if (form->List[12]->topLevelItem(i)->isSelected()) rows.push_back(i + 1);
    return rows;
  }
  std::vector<int> StoredSelection(int kind) {
    std::vector<int> rows;
    for (qsizetype i = 0; i < form->store.List[kind].size(); ++i)
      if (form->store.List[kind][i].selected) rows.push_back(int(i) + 1);
    return rows;
  }

  QTemporaryDir dir;
  std::unique_ptr<frmMain> form;
  std::vector<platform::MsgBoxCall> boxes;
  QMessageBox::StandardButton reply = QMessageBox::Ok;  // the answer to a box that offers it
};
