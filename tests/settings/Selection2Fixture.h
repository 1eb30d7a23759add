// The settings dialog in a temporary program folder, hosted by a recording host or standing alone.
#pragma once
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/msgbox.h"
#include "settings/Selection2.h"
#include "tests/settings/SettingsFolder.h"

// Records what the dialog asks of its host, in order.
class RecordingHost : public settings::SettingsHost {
 public:
  void ApplySettings() override { calls.push_back("apply"); }
  bool AppliesAfterSweep() const override { return applyLast; }
  void ShowMain() override { calls.push_back("show"); }
  void HideMain() override { calls.push_back("hide"); }
  void SetMainEnabled(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
  void StartProgressSweep() override { calls.push_back("sweep"); }
  std::array<QString, 12>& SpeechTextCopies() override { return speech; }
  QStringList& SharedVacationFlags() override { return flags; }
  QString ProgramTitle() const override { return "Editor"; }

  std::vector<QString> calls;
  bool applyLast = false;
  std::array<QString, 12> speech{"Now", "hours", "and", "minutes", "one minute", "Message", "S", "h", "a", "m", "o", "M"};
  QStringList flags;
};

// Font and colour choices a test has queued; an empty queue hands back what it was opened with.
class QueuedChoosers : public settings::Choosers {
 public:
  QFont ChooseFont(const QFont& initial, QWidget*) override {
    opened.push_back(initial);
    if (fonts.empty()) return initial;
    QFont f = fonts.front();
    fonts.erase(fonts.begin());
    return f;
  }
  QColor ChooseColor(const QColor& initial, QWidget*) override { return colors.empty() ? initial : colors.front(); }

  std::vector<QFont> fonts, opened;
  std::vector<QColor> colors;
};

class DialogTest : public SettingsFolder {
 protected:
  void SetUp() override {
    SettingsFolder::SetUp();
    platform::SetClock(QDateTime(QDate(2025, 3, 10), QTime(9, 41)));
    platform::SetMsgBoxAnswerer([this](const platform::MsgBoxCall& call) {
      boxes.push_back(call);
      return (call.buttons & reply) ? reply : QMessageBox::Ok;
    });
  }
  void TearDown() override {
    platform::SetMsgBoxAnswerer({});
    platform::ReleaseClock();
  }

  // Shown as the host opens it: the first showing loads the settings.
  void Open(bool hosted = true) {
    form = std::make_unique<settings::Selection2>(hosted ? &host : nullptr);
    auto owned = std::make_unique<QueuedChoosers>();
    choosers = owned.get();
    form->SetChoosers(std::move(owned));
    form->show();
  }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // A pick from a drop-down list, as a person makes it.
  static void Pick(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  // The characters of a line and the fewest and most lines of the size samples.
  void PickLineCounts(const QString& chars, const QString& fewest, const QString& most) {
    Pick(form->cbo[0], chars);
    Pick(form->cbo[1], fewest);
    Pick(form->cbo[6], most);
  }
  QStringList MessageLine() { return QString::fromLatin1(ReadFile("m.rdf")).trimmed().split("*%*"); }

  RecordingHost host;
  QueuedChoosers* choosers = nullptr;
  std::unique_ptr<settings::Selection2> form;
  std::vector<platform::MsgBoxCall> boxes;
  QMessageBox::StandardButton reply = QMessageBox::No;
};
