#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>

#include "runtime/errors.h"
#include "runtime/sound.h"

namespace {

std::function<void(const QString&)>& ClipboardHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}

std::function<void(const QString&)>& DocumentOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

}  // namespace

void InstallDesktopBeep() {
  rtl::SetBeepHandler([](unsigned) { QApplication::beep(); });
}

void SetClipboardText(const QString& text) {
  if (ClipboardHandler()) {
    ClipboardHandler()(text);
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) throw rtl::EPlatformError("Cannot open clipboard");
  clipboard->setText(text, QClipboard::Clipboard);
}

void SetClipboardHandler(std::function<void(const QString&)> handler) {
  ClipboardHandler() = std::move(handler);
}

void OpenDocument(const QString& absolute_path) {
  if (DocumentOpener()) {
    DocumentOpener()(absolute_path);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(absolute_path));
}

void SetDocumentOpener(std::function<void(const QString&)> opener) {
  DocumentOpener() = std::move(opener);
}
