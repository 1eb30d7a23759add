// The settings dialog: seven tabs of display, speech, weekend and vacation settings, with Save,
// Cancel, the message preview and the speech tests. Built into a host, or the whole of Set.
#pragma once
#include <QColor>
#include <QWidget>
#include <QFont>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "common/DrawnLines.h"
#include "common/SettingsWriter.h"
#include "scheduler/Speech.h"
#include "settings/SettingsHost.h"
#include "settings/SettingsKeys.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace settings {

// The system's font and colour choosers. Closed without a choice, each hands back what it was
// opened with.
class Choosers {
 public:
  virtual ~Choosers() = default;
  virtual QFont ChooseFont(const QFont& initial, QWidget* parent);
  virtual QColor ChooseColor(const QColor& initial, QWidget* parent);
};

class Selection2 : public QWidget {
  Q_OBJECT

 public:
  // With a host the dialog is the built-in one; without, it is Set's and ends the program.
  explicit Selection2(SettingsHost* host = nullptr, QWidget* parent = nullptr);
  ~Selection2() override;

  void SetChoosers(std::unique_ptr<Choosers> choosers);
  void SetVoiceFactory(scheduler::VoiceFactory makeVoice);

  void LoadSettings();
  void SizeSampleLabels();
  bool WriteTestMessage();  // false when "m.rdf" could not be written
  void ChooseMessageFont();
  void ChooseFormsFont();
  void ReadMonthIndexes();
  void FillVacationDays(int box, const QString& monthIndex);
  void EnableVacation();
  void DisableVacation();
  void SpeakBaseTest();
  void SpeakSlideshowTest();
  void TellVoiceFailure();
  void Save();    // btn(0): once the settings file may be written
  void Cancel();  // btn(1)

  // Sample label sizes in twips, as the settings keys take them.
  int LabelWidth(int index) const;
  int LabelHeight(int index) const;
  QColor SwatchColor(int index) const;
  void SetSwatchColor(int index, const QColor& color);

  QTabBar* TabStrip1;
  std::array<QWidget*, 8> FrameList1{};
  std::array<QPushButton*, 19> btn{};
  std::array<QComboBox*, 11> cbo{};
  std::array<QCheckBox*, 9> Check{};
  std::array<QCheckBox*, 6> Check1{};
  std::array<QComboBox*, 2> CboM{}, CboD{};
  std::array<QLineEdit*, 14> TS{};             // TS(5) and TS(12) are the sample messages below
  std::array<QPlainTextEdit*, 2> TSSample{};   // TS(5), TS(12)
  std::array<QLabel*, 45> Label{};
  // The column captions over the five speech-text boxes of each group; Label(39) and Label(40) are
  // the first of them.
  std::array<std::array<QLabel*, 5>, 2> SpeechColumns{};
  QLabel* Label1;
  common::DrawnLines* Line1;  // the arrow from the vacation's start to its end
  std::array<QRadioButton*, 3> sshappear{};

  bool SettingsLoaded = false;
  int ShownTab = 1;
  bool PrimeFormsFont = true, PrimeMessageFont = true;
  std::array<QString, 2> MonthIndex;
  std::array<QString, 2> ChosenDay;
  std::array<int, 3> WeekendDay{};
  std::unique_ptr<platform::Voice> TestVoice;
  int ScreenWidth;  // twips; the width limits of the message font

 signals:
  // Set's dialog was closed by Save, Cancel, Esc or a close request: the program ends.
  void Unloaded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool Standalone() const { return host_ == nullptr; }
  std::optional<QString> BoxTitle() const;  // the host's title; Set's boxes carry the program's
  QStringList& VacationFlags();
  std::array<QString, 12>& SpeechCopies();
  void BuildControls();
  void FillPickLists();
  void TabStrip1_Click(int index);
  void Check1_Click(int k);
  QList<QLine> VacationArrow() const;
  void SetVacationControls(bool on);
  void CboM_Click(int i);
  void cbo0_Click();
  void ChooseListFont();
  void ChooseSwatchColor(int index);
  void Test_Click();
  void SetLabelFont(int index, const FontChoice& font);
  DialogValues ReadControls();
  void SaveNow();
  void HostAfterSave();
  void Unload();

  SettingsHost* host_;
  std::unique_ptr<Choosers> choosers_;
  scheduler::VoiceFactory makeVoice_;
  QStringList ownVacationFlags_;
  std::array<QString, 12> ownSpeechTexts_;
  bool unloaded_ = false;
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool saveAsked_ = false;  // a Save (or Set's Cancel) waits for the settings file
};

}  // namespace settings
