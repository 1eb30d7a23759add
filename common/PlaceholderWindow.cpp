/*
 * Shows a bare window with the given caption and runs the event loop, returning its exit code. The
 * window's close handler runs onClose, then accepts the close.
 */
#include "common/PlaceholderWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

#include "platform/termsignal.h"

namespace common {
namespace {
class PlaceholderWindow : public QWidget {
 public:
  explicit PlaceholderWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (onClose_) onClose_();
    e->accept();
  }

 private:
  std::function<void()> onClose_;
};
}  // namespace

int RunPlaceholderWindow(const QString& caption, std::function<void()> onClose) {
  PlaceholderWindow window(std::move(onClose));
  window.setWindowTitle(caption);
  window.resize(400, 300);
  // A termination request closes the window as the close box does, so onClose runs on that path
  // too.
  platform::OnTerminateRequest([&window] { window.close(); });
  window.show();
  return QApplication::exec();
}

}  // namespace common
