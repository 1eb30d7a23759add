#include "settings/Selection2b.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/DefaultSettings.h"
#include "common/INIFunctions.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "settings/SettingsKeys.h"

namespace settings {

QString OffsetMinutesShown(const QString& key) {
  const QString stored = ReadIni(key);
  return items::OffsetMinutes().contains(stored) ? stored : common::DefaultOf(key);
}

Selection2b::Selection2b(SettingsHost* host, QWidget* parent) : QWidget(parent, Qt::Dialog), host_(host) {
  setWindowTitle("Settings      (local)");
  platform::SetFrame(this, {.controlBox = false, .dialog = true});
  setFixedSize(platform::TwipsToPixels(8355), platform::TwipsToPixels(3450));
  auto* g = new QGridLayout(this);
  Label[0] = new QLabel(
      "Bottom can change the options of buttons that change fast  the time of the action:(showing the message).", this);
  Label[0]->setWordWrap(true);
  g->addWidget(Label[0], 0, 0, 1, 8);
  for (int k = 0; k < 4; ++k) {
    Label[k + 1] = new QLabel("-", this);
    QFont big = Label[k + 1]->font();
    big.setPointSize(18);
    Label[k + 1]->setFont(big);
    cbo[k] = new QComboBox(this);
    cbo[k]->setObjectName(QString("cbo%1").arg(k));
    cbo[k]->addItems(items::OffsetMinutes());  // form load
    g->addWidget(Label[k + 1], 1, 2 * k);
    g->addWidget(cbo[k], 1, 2 * k + 1);
  }
  Label[5] = new QLabel("(showing the message befor the message time).", this);
  g->addWidget(Label[5], 2, 0, 1, 8);
  btn[0] = new QPushButton("Save", this);
  btn[1] = new QPushButton("Cancel", this);
  g->addWidget(btn[0], 3, 5, 1, 1);
  g->addWidget(btn[1], 3, 6, 1, 1);
  for (int i = 0; i < 2; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
}

void Selection2b::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  for (int k = 0; k < 4; ++k) cbo[k]->setCurrentText(OffsetMinutesShown("vcbut" + QString::number(k + 1)));
}

void Selection2b::btn_Click(int index) {
  host_->ShowMain();
  hide();
  if (index != 0) return;
  for (int k = 0; k < 4; ++k) WriteIni("vcbut" + QString::number(k + 1), cbo[k]->currentText());
  host_->ApplySettings();
}

void Selection2b::closeEvent(QCloseEvent* event) {
  // No close button; a close request from outside is taken as Cancel so the Editor comes back.
  event->ignore();
  btn_Click(1);
}

}  // namespace settings
