// Catches what the programs hand to the desktop, so tests see it instead of a browser opening.
#pragma once
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  OpenedUrls() {
    for (const char* scheme : {"file", "https"}) QDesktopServices::setUrlHandler(scheme, this, "opened");
  }
  ~OpenedUrls() override {
    for (const char* scheme : {"file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> urls;

 public slots:
  void opened(const QUrl& url) { urls << url; }
};
