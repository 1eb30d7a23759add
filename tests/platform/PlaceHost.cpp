// A program with one framed window that stands where it was placed before it showed, as a main
// window of the suite does, while a notice of another place reaches it before the window manager has
// taken the window in (as a loaded window manager's late notices do). Once the window shows it grows
// and is placed again at the same place, as a main window's first activation does. It stays until
// it is ended.
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "platform/units.h"
#include "platform/windowframe.h"

namespace {

constexpr QPoint kPlace{3000, 3000};  // twips

xcb_connection_t* Connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

// What a window system says of a window it has just moved: here the screen's corner.
void TellCorner(const QWidget& form) {
  xcb_configure_notify_event_t notice{};
  notice.response_type = XCB_CONFIGURE_NOTIFY;
  notice.event = notice.window = static_cast<xcb_window_t>(form.winId());
  notice.width = static_cast<uint16_t>(form.width());
  notice.height = static_cast<uint16_t>(form.height());
  xcb_send_event(Connection(), 0, notice.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
}

void Wait(int ms) {
  QElapsedTimer since;
  since.start();
  while (since.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget form;
  form.setWindowTitle("Placed");
  platform::SetFrame(&form, {});
  form.resize(300, 200);
  platform::PlaceForm(&form, kPlace);

  // Sent at once, the notice comes in ahead of the window manager's taking the window in.
  form.show();
  TellCorner(form);
  xcb_flush(Connection());

  QElapsedTimer since;
  since.start();
  while (!form.windowHandle()->isExposed() && since.elapsed() < 20000) Wait(50);
  Wait(500);
  platform::SetFrameHeight(&form, platform::PixelsToTwips(260));
  platform::PlaceForm(&form, kPlace);
  return QApplication::exec();
}
