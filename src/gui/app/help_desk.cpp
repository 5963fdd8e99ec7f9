#include "gui/app/help_desk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <cerrno>

#include "gui/app/desktop_services.h"

namespace {

using Help::HelpFile;

class DesktopDesk : public Help::HelpDesk {
 public:
  // The name is looked at before anything is opened, and what is opened is
  // looked at again: a FIFO there (or one swapped in) is never read, and an
  // open without O_NONBLOCK would wait for its writer for good.
  HelpFile Look(const std::string& path) const override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      // A folder on the way that may not be searched hides the document; a
      // path longer than the system takes says nothing of what is there.
      if (errno == ENAMETOOLONG) return HelpFile::PathTooLong;
      return errno == EACCES ? HelpFile::Unreadable : HelpFile::Missing;
    }
    if (!S_ISREG(info.st_mode)) return HelpFile::Missing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENAMETOOLONG) return HelpFile::PathTooLong;
      return errno == ENOENT ? HelpFile::Missing : HelpFile::Unreadable;
    }
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? HelpFile::Readable : HelpFile::Missing;
  }
  // Only the name's extension counts here, so text is enough.
  bool HasViewer(const std::string& path) const override {
    return HasDocumentViewer(QFile::decodeName(QByteArray::fromStdString(path)));
  }
  void Open(const std::string& path, std::function<void()> failed) override {
    OpenDocument(path, [failed = std::move(failed)](bool ok) {
      if (!ok) WhenNoMessageShows(failed);
    });
  }
};

}  // namespace

Help::HelpDesk& DesktopHelpDesk() {
  static DesktopDesk desk;
  return desk;
}

void ShowHelp(UserMessages::Messages& messages) {
  Help::HelpClicked(DesktopHelpDesk(), messages);
}

namespace {
QDialog* MessageDialogShowing() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->property(kMessageDialogProperty).toBool() &&
        dialog->isVisible()) {
      return dialog;
    }
  }
  return nullptr;
}
}  // namespace

void WhenNoMessageShows(std::function<void()> notice) {
  QDialog* const showing = MessageDialogShowing();
  if (showing == nullptr) {
    notice();
    return;
  }
  // Looked at again after the code that showed the message has gone on: it
  // may show the next one at once.
  QObject::connect(
      showing, &QDialog::finished, qApp,
      [notice = std::move(notice)] {
        QMetaObject::invokeMethod(
            qApp, [notice] { WhenNoMessageShows(notice); }, Qt::QueuedConnection);
      },
      Qt::SingleShotConnection);
}
