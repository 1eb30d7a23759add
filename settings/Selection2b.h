// The Editor's local settings dialog: the minutes of the four quick-offset buttons.
#pragma once
#include <QWidget>
#include <array>

#include "common/DrawnLines.h"
#include "common/SettingsWriter.h"
#include "settings/SettingsHost.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace settings {

class Selection2b : public QWidget {
  Q_OBJECT

 public:
  explicit Selection2b(SettingsHost* host, QWidget* parent = nullptr);

  void btn_Click(int index);  // 0 "Save", 1 "Cancel"

  std::array<QComboBox*, 4> cbo{};
  std::array<QPushButton*, 2> btn{};
  std::array<QLabel*, 6> Label{};
  QLabel* Image1;             // a picture of the Editor's four quick-offset buttons
  common::DrawnLines* Line1;  // a line from each pictured button to its list

  // Button k of the picture, in the dialog's pixels.
  QRect PictureButton(int k) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QList<QLine> ButtonLines() const;
  static QPixmap ButtonsPicture();

  SettingsHost* host_;
  common::SettingsWriter* settingsWriter_ = new common::SettingsWriter(this);
  bool saveAsked_ = false;
};

// The minutes a vcbut key shows: its stored text when it is one of "0" .. "60", else its default.
QString OffsetMinutesShown(const QString& key);

}  // namespace settings
