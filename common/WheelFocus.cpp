// The wheel filter of pick lists and date boxes: a box without the focus lets the wheel pass by.
#include "common/WheelFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace common {
namespace {

class WheelFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* box = qobject_cast<QWidget*>(watched);
    return box && !box->hasFocus();
  }
};

}  // namespace

void WheelNeedsFocus(QWidget* form) {
  auto* filter = new WheelFilter(form);
  QList<QWidget*> boxes;
  for (QComboBox* box : form->findChildren<QComboBox*>()) boxes << box;
  for (QAbstractSpinBox* box : form->findChildren<QAbstractSpinBox*>()) boxes << box;
  for (QWidget* box : boxes) {
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(filter);
  }
}

}  // namespace common
