// A small program that asks a question in a message box over a host window of the kind its argument
// names, as the suite's programs do: "main" a top-most main window, "plain" a main window that is
// not top-most (the Editor's), "dialog" a top-most dialog over its disabled top-most main window,
// "borderless" a borderless top-most window kept out of the taskbar, "none" no window at all. It
// prints the answer and ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "platform/msgbox.h"
#include "platform/windowframe.h"

namespace {

void Ask() {
  const auto answer = platform::MsgBox("Is this box in front?", QStringLiteral("Box"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
  std::printf("answer %s\n", answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "none");
  std::fflush(stdout);
  QCoreApplication::quit();
}

// Asks once the host is on screen and the window manager has had a moment for it; a host the server
// never reports as shown gets its box after 5 s all the same, and says so.
void AskOver(QWidget* host) {
  auto* wait = new QTimer(host);
  auto* since = new QElapsedTimer;
  since->start();
  QObject::connect(wait, &QTimer::timeout, host, [host, wait, since] {
    const bool exposed = host->windowHandle() && host->windowHandle()->isExposed();
    if (!exposed && since->elapsed() < 5000) return;
    if (!exposed) std::printf("host window not exposed after 5 s\n");
    wait->stop();
    delete since;
    QTimer::singleShot(300, host, Ask);
  });
  wait->start(20);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const QString kind = argc > 1 ? argv[1] : "none";
  // The dialog has no parent, as the exchange dialogs: a child window would be disabled with the main.
  QWidget main, dialog;
  main.resize(600, 400);
  main.setWindowTitle("Host main");
  if (kind == "main" || kind == "plain" || kind == "dialog") {
    platform::SetFrame(&main, {.topMost = kind != "plain"});
    main.show();
    main.activateWindow();
  }
  if (kind == "main" || kind == "plain") AskOver(&main);
  if (kind == "dialog") {
    platform::SetFrame(&dialog, {.controlBox = false, .topMost = true, .dialog = true});
    dialog.setWindowTitle("Host dialog");
    dialog.resize(400, 300);
    main.setEnabled(false);
    dialog.setEnabled(true);
    dialog.show();
    dialog.activateWindow();
    AskOver(&dialog);
  }
  if (kind == "borderless") {
    platform::SetFrame(&main, {.border = platform::FormFrame::Border::None, .showInTaskbar = false, .topMost = true});
    main.show();
    AskOver(&main);
  }
  if (kind == "none") QTimer::singleShot(0, Ask);
  return QApplication::exec();
}
