#include "gui/app/help_desk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <string>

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
  // realpath reads links and looks at names, never opens a file: a FIFO on
  // the way holds nothing up.
  std::string RealPath(const std::string& path) const override {
    char* const real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string found(real);
    std::free(real);
    return found;
  }
  // Only the name's extension counts here, so text is enough.
  bool HasViewer(const std::string& path) const override {
    return HasDocumentViewer(QFile::decodeName(QByteArray::fromStdString(path)));
  }
  // The opener this desk started is the handle on the viewer: where it waits
  // for the viewer (xdg-open without a desktop of its own), its end is the
  // viewer's. While it runs, Help does nothing: the help is open already,
  // and bringing its window forward is not this program's to do (Wayland
  // lets no program raise another's window; on X11 the window manager
  // decides, and the viewer's window is not known here). A message saying
  // so would be one more window in the user's way. An opener that has
  // handed the document to the desktop and returned leaves a viewer this
  // program cannot follow, and the next Help opens the document again.
  void Open(const std::string& path, std::function<void()> failed) override {
    if (opener_running_) return;
    opener_running_ = true;
    OpenDocument(path, [this, failed = std::move(failed)](bool ok) {
      opener_running_ = false;
      if (!ok) WhenNoMessageShows(failed);
    });
  }

 private:
  // From the opener's start until OpenDocument says it has ended (the
  // process finished, or could not start).
  bool opener_running_ = false;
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
