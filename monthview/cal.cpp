/*
 * Builds the kind-of-records window: seven check boxes placed in twips, each of which reports a
 * mouse release with its index through the owner's Check1_MouseUp. Boxes 4 to 6 start hidden and
 * box 6 starts ticked; the owner shows or hides them by mode.
 */
#include "monthview/cal.h"

#include <QCheckBox>
#include <QMouseEvent>

#include "platform/units.h"
#include "platform/windowframe.h"

namespace monthview {
namespace {

using platform::TwipsToPixels;

class KindBox : public QCheckBox {
 public:
  KindBox(const QString& caption, QWidget* parent, std::function<void()> released)
      : QCheckBox(caption, parent), released_(std::move(released)) {}

 protected:
  // The base class handles the release first, so the box already holds its new tick when the
  // callback runs. A press that is dragged off the box and released outside its rect reports
  // nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QCheckBox::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint())) released_();
  }

 private:
  std::function<void()> released_;
};

}  // namespace

cal::cal(QWidget* owner) : QWidget(owner) {
  platform::SetFrame(this, {.controlBox = false, .showInTaskbar = false});
  // The filter stays within reach for the whole run, whatever buttons the window manager draws.
  platform::RefuseCloseAndMinimise(this);
  setWindowTitle("Kind of records");
  setFixedSize(TwipsToPixels(4680), TwipsToPixels(3120));
  struct Place {
    const char* caption;
    int left, top, width;
  };
  const Place places[] = {{"Special", 360, 240, 1800},          {"Each Year", 1800, 960, 1800},
                          {"Each Month", 360, 1680, 1800},      {"Last Day of Month", 1800, 2400, 2400},
                          {"Everday", 3360, 360, 1300},         {"Weekly", 3360, 1680, 1300},
                          {"Check all records when click button: 'Date'", 0, 2760, 4680}};
  for (int i = 0; i < 7; ++i) {
    // Check1_MouseUp is read at each release rather than captured here, so the owner can set it
    // after construction; while it is empty, a release is ignored.
    Check1[i] = new KindBox(places[i].caption, this, [this, i] {
      if (Check1_MouseUp) Check1_MouseUp(i);
    });
    Check1[i]->setGeometry(TwipsToPixels(places[i].left), TwipsToPixels(places[i].top),
                           TwipsToPixels(places[i].width), TwipsToPixels(300));
    // Box 6, the long caption across the bottom, keeps the default font.
    if (i < 6) Check1[i]->setFont(platform::MakeFont("MS Sans Serif", 9.75, false, false));
    if (i >= 4) Check1[i]->hide();
  }
  Check1[6]->setChecked(true);
}

}  // namespace monthview
