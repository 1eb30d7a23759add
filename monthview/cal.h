// The "Kind of records" window beside Calmoro's main window: one box per group of record kinds.
#pragma once
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;

namespace monthview {

class cal : public QWidget {
  Q_OBJECT
 public:
  explicit cal(QWidget* owner);

  // Boxes 0 "Special", 1 "Each Year", 2 "Each Month", 3 "Last Day of Month", 4 "Everday",
  // 5 "Weekly", 6 "Check all records when click button: 'Date'".
  std::array<QCheckBox*, 7> Check1{};

  // A mouse button released over box i, after the box took its new tick. Ticks set by code or by
  // the keyboard do not come here.
  std::function<void(int)> Check1_MouseUp;
};

}  // namespace monthview
