/*
 * Ties the program to the desktop's beep, clipboard and document programs. The two Install
 * functions hand handlers to the run-time layer, which calls them later. HasDocumentViewer
 * collects association lists, lets AssociatedEntries pick the entries for the document's type, and
 * looks for one that is installed. A check or opener held in the function-local statics replaces
 * the desktop's own.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include "runtime/clipboard.h"
#include "runtime/errors.h"
#include "runtime/sound.h"

namespace {

std::function<void(const QString&)>& DocumentOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

// The desktop entries a list file (mimeapps.list, defaults.list,
// mimeinfo.cache) gives for any of `types`, outside [Removed Associations].
QStringList AssociatedEntries(const QString& list_path, const QStringList& types) {
  QFile file(list_path);
  // A list that is missing or unreadable counts as one without entries.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList entries;
  bool removed = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Set anew at each section header, so the lines after the next header count again.
      removed = line == QLatin1String("[Removed Associations]");
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (removed || equals <= 0 || !types.contains(line.left(equals).trimmed())) continue;
    // "x.desktop;y.desktop;" gives two entries; the empty part after the last semicolon is
    // dropped.
    entries += line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return entries;
}

}  // namespace

std::function<bool(const QString&)>& DocumentViewerCheck() {
  static std::function<bool(const QString&)> check;
  return check;
}

bool HasDocumentViewer(const QString& absolute_path) {
  if (DocumentViewerCheck()) return DocumentViewerCheck()(absolute_path);
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  // Goes by the name's extension alone, so the document is not read.
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(absolute_path, QMimeDatabase::MatchExtension);
  // An unknown extension yields the general default type, whose associations say nothing about
  // this document.
  if (type.isDefault()) return false;
  // A list may name the type by one of its aliases.
  const QStringList types = QStringList{type.name()} + type.aliases();

  const QStringList application_folders =
      QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
  QStringList lists;
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    lists << folder + QStringLiteral("/mimeapps.list");
  }
  for (const QString& folder : application_folders) {
    lists << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list")
          << folder + QStringLiteral("/mimeinfo.cache");
  }
  for (const QString& list : lists) {
    for (const QString& entry : AssociatedEntries(list, types)) {
      for (const QString& folder : application_folders) {
        // A list can still name a program that has been removed, so the entry's file has to exist
        // too.
        if (QFile::exists(QDir(folder).filePath(entry.trimmed()))) return true;
      }
    }
  }
  return false;
}

void SetDocumentViewerCheck(std::function<bool(const QString&)> check) {
  DocumentViewerCheck() = std::move(check);
}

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
  // fromLocalFile escapes characters such as "#" that would otherwise split the URL.
  QDesktopServices::openUrl(QUrl::fromLocalFile(absolute_path));
}

void SetDocumentOpener(std::function<void(const QString&)> opener) {
  DocumentOpener() = std::move(opener);
}
