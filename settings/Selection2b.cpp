#include "settings/Selection2b.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "common/DefaultSettings.h"
#include "common/EnterKey.h"
#include "common/INIFunctions.h"
#include "common/ScreenFit.h"
#include "platform/units.h"
#include "platform/windowframe.h"
#include "settings/SettingsKeys.h"

namespace settings {
namespace {
// The picture of the Editor's four quick-offset buttons, and the room for the lines below it.
constexpr QSize kPictureButton(28, 16);
constexpr int kPictureGap = 6;
constexpr int kLineRoom = 24;
}  // namespace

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
  Image1 = new QLabel(this);
  Image1->setPixmap(ButtonsPicture());
  Image1->setFixedSize(Image1->pixmap().size());
  g->addWidget(Image1, 1, 0, 1, 8, Qt::AlignHCenter);
  g->setRowMinimumHeight(2, kLineRoom);
  for (int k = 0; k < 4; ++k) {
    Label[k + 1] = new QLabel("-", this);
    QFont big = Label[k + 1]->font();
    big.setPointSize(18);
    Label[k + 1]->setFont(big);
    cbo[k] = new QComboBox(this);
    cbo[k]->setObjectName(QString("cbo%1").arg(k));
    cbo[k]->addItems(items::OffsetMinutes());  // form load
    g->addWidget(Label[k + 1], 3, 2 * k);
    g->addWidget(cbo[k], 3, 2 * k + 1);
    g->setColumnStretch(2 * k + 1, 1);  // the four lists alike, each just after its minus sign
  }
  Label[5] = new QLabel("(showing the message befor the message time).", this);
  g->addWidget(Label[5], 4, 0, 1, 8);
  btn[0] = new QPushButton("Save", this);
  btn[1] = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;  // beside, not inside, the columns of the lists
  buttons->addStretch();
  buttons->addWidget(btn[0]);
  buttons->addWidget(btn[1]);
  g->addLayout(buttons, 5, 0, 1, 8);
  for (int i = 0; i < 2; ++i) connect(btn[i], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
  common::EnterPressesButtons(this);
  Line1 = new common::DrawnLines(this, Qt::black, [this] { return ButtonLines(); });
  // Placed by the layout now, the controls keep their places where a screen smaller than the dialog
  // moves them onto a page of their own, out of the layout's reach.
  g->activate();
  common::FitToScreen(this);
}

QRect Selection2b::PictureButton(int k) const {
  return QRect(Image1->pos() + QPoint(k * (kPictureButton.width() + kPictureGap), 0), kPictureButton);
}

QList<QLine> Selection2b::ButtonLines() const {
  QList<QLine> lines;
  for (int k = 0; k < 4; ++k) {
    const QRect list = cbo[k]->geometry();
    const QRect button = PictureButton(k);
    lines << QLine(QPoint(button.center().x(), button.bottom() + 1), QPoint(list.center().x(), list.top() - 1));
  }
  return lines;
}

QPixmap Selection2b::ButtonsPicture() {
  const int width = 4 * kPictureButton.width() + 3 * kPictureGap;
  QPixmap picture(width, kPictureButton.height());
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  for (int k = 0; k < 4; ++k) {
    const QRect face(QPoint(k * (kPictureButton.width() + kPictureGap), 0), kPictureButton - QSize(1, 1));
    p.fillRect(face, QColor(224, 224, 224));
    p.setPen(Qt::white);
    p.drawLine(face.topLeft(), face.topRight());
    p.drawLine(face.topLeft(), face.bottomLeft());
    p.setPen(QColor(96, 96, 96));
    p.drawLine(face.bottomLeft(), face.bottomRight());
    p.drawLine(face.topRight(), face.bottomRight());
  }
  return picture;
}

void Selection2b::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  for (int k = 0; k < 4; ++k) cbo[k]->setCurrentText(OffsetMinutesShown("vcbut" + QString::number(k + 1)));
}

void Selection2b::btn_Click(int index) {
  if (index != 0) {
    if (settingsWriter_->Waiting()) return;  // the Save under way ends the dialog
    host_->ShowMain();
    hide();
    return;
  }
  // The minutes chosen while another program keeps the settings file are the ones saved.
  if (std::exchange(saveAsked_, true)) return;
  settingsWriter_->Run([this] {
    saveAsked_ = false;
    host_->ShowMain();
    hide();
    {
      const common::SavingSettings saving("The minutes of the quick time buttons were not saved.");
      SettingsChanges minutes;
      for (int k = 0; k < 4; ++k) minutes.Set("vcbut" + QString::number(k + 1), cbo[k]->currentText());
      minutes.Write();
    }
    host_->ApplySettings();
  });
}

void Selection2b::closeEvent(QCloseEvent* event) {
  // No close button; a close request from outside is taken as Cancel so the Editor comes back.
  event->ignore();
  btn_Click(1);
}

}  // namespace settings
