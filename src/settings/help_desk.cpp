/*
 * Answers Help's questions through Qt and the desktop, with one desk built on first use and shared
 * by later calls.
 */
#include "settings/help_desk.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "platform/desktop.h"

namespace {

// Decodes the bytes as Qt decodes file names, so non-ASCII paths follow the same rule in all three
// calls.
QString LocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

class DesktopDesk : public Options::HelpDesk {
 public:
  bool FileExists(const std::string& path) const override {
    return QFileInfo(LocalPath(path)).isFile();
  }
  bool HasViewer(const std::string& path) const override {
    return HasDocumentViewer(LocalPath(path));
  }
  void Open(const std::string& path) override { OpenDocument(LocalPath(path)); }
};

}  // namespace

Options::HelpDesk& DesktopHelpDesk() {
  static DesktopDesk desk;
  return desk;
}

void ShowHelp() {
  Options::HelpBtnClick(DesktopHelpDesk());
}
