#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>

#include "runtime/clipboard.h"
#include "runtime/errors.h"
#include "runtime/sound.h"

namespace {

std::function<void(const QString&)>& DocumentOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

}  // namespace

void InstallDesktopBeep() {
  rtl::SetBeepHandler([](unsigned) { QApplication::beep(); });
}

void InstallDesktopClipboard() {
  rtl::SetClipboardHandler([](const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) throw rtl::EPlatformError("Cannot open clipboard");
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
  });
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
