#include "gui/app/desktop_services.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

#include "core/base/replaceable.h"
#include "core/desktop/beep.h"
#include "core/desktop/clipboard.h"
#include "core/text/errors.h"

namespace {

struct DocumentOpenerHook;
auto& DocumentOpener() {
  return Runtime::Replaceable<DocumentOpenerHook,
                              void(const QString&, std::function<void(bool ok)>)>();
}

// The most of a list file that is read. Real lists are a few kilobytes; a
// huge (sparse) file or a /proc file, which says it is empty and gives
// without end, in a list's place must not take the program's memory.
constexpr qint64 kListReadLimit = 1 << 20;

// The whole lines in the first kListReadLimit bytes of a list file when it
// is a regular file (or a link to one) that can be read; nothing otherwise.
// A line cut by the limit is dropped with those after it. The look-up runs
// on the GUI thread, so a FIFO or device in a list's place must not be
// opened for a blocking read: it is looked at first, opened without
// blocking, and looked at again through what was opened, in case it was
// swapped in between.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  QFile file;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  // One byte past the limit tells whether the file goes on after it.
  QByteArray text = file.read(kListReadLimit + 1);
  if (text.size() > kListReadLimit) text.truncate(text.lastIndexOf('\n', kListReadLimit - 1) + 1);
  return text;
}

// The desktop entries a list file (mimeapps.list, defaults.list,
// mimeinfo.cache) gives for any of `types`, outside [Removed Associations].
QStringList AssociatedEntries(const QString& list_path, const QStringList& types) {
  const std::optional<QByteArray> text = ReadRegularFile(list_path);
  if (!text) return {};
  QStringList entries;
  bool removed = false;
  for (const QByteArray& bytes : text->split('\n')) {
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      removed = line == QLatin1String("[Removed Associations]");
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (removed || equals <= 0 || !types.contains(line.left(equals).trimmed())) continue;
    entries += line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return entries;
}

// How long an opener's group has to end on SIGTERM before it is killed.
constexpr int kOpenerStopMilliseconds = 2000;

// Ends a running opener and every process of its group (the viewer it
// waits for): SIGTERM, then SIGKILL for what is left. The group is signalled
// while its leader, the opener, is not yet reaped, so its ID cannot have
// passed to another process; the SIGKILL after the leader's end reaches the
// rest of the group, whose members keep the ID in use.
void StopOpener(QProcess& opener) {
  if (opener.state() == QProcess::Starting) opener.waitForStarted(kOpenerStopMilliseconds);
  const qint64 group = opener.processId();
  if (opener.state() != QProcess::Running || group <= 0) return;
  // Its end is no news to a program that is ending.
  QObject::disconnect(&opener, &QProcess::finished, nullptr, nullptr);
  QObject::disconnect(&opener, &QProcess::errorOccurred, nullptr, nullptr);
  ::kill(static_cast<pid_t>(-group), SIGTERM);
  opener.waitForFinished(kOpenerStopMilliseconds);
  ::kill(static_cast<pid_t>(-group), SIGKILL);
  if (opener.state() != QProcess::NotRunning) opener.waitForFinished(kOpenerStopMilliseconds);
}

}  // namespace

struct DocumentViewerCheckHook;
auto& DocumentViewerCheck() {
  return Runtime::Replaceable<DocumentViewerCheckHook, bool(const QString&)>();
}

bool HasDocumentViewer(const QString& absolute_path) {
  if (DocumentViewerCheck()) return DocumentViewerCheck()(absolute_path);
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(absolute_path, QMimeDatabase::MatchExtension);
  if (type.isDefault()) return false;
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
  Runtime::SetBeepHandler([](unsigned) { QApplication::beep(); });
}

void InstallDesktopClipboard() {
  Runtime::SetClipboardHandler([](const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) throw Runtime::EPlatformError("Cannot open clipboard");
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
  });
}

void OpenDocument(const std::string& absolute_path, std::function<void(bool ok)> ended) {
  const QByteArray path = QByteArray::fromStdString(absolute_path);
  if (DocumentOpener()) {
    DocumentOpener()(QFile::decodeName(path), std::move(ended));
    return;
  }
  // As a file URL the path is plain ASCII with every byte kept ("%FF" for a
  // byte that is not UTF-8), which no text conversion can spoil; xdg-open
  // turns it back into the same bytes. Qt's own openUrl would pass the path
  // through text, and says nothing when the opener fails.
  const QString url = QStringLiteral("file://") +
                      QString::fromLatin1(path.toPercentEncoding(QByteArrayLiteral("/")));
  // Lives until the opener ends. One still running when the program quits
  // (where xdg-open waits for the viewer it started, or hangs) is stopped
  // then, unheard, with what it started; a viewer whose opener has returned
  // is the desktop's and stays open.
  auto* opener = new QProcess(QCoreApplication::instance());
  opener->setProgram(QStringLiteral("xdg-open"));
  // Its own process group, which the viewer it starts joins: the program can
  // then end all of them, and nothing else. A program killed outright (or
  // crashed) stops nothing itself: the system then sends the opener SIGTERM,
  // which the viewer it started does not get (a child does not inherit the
  // request), so a viewer whose opener has returned stays open as ever.
  const pid_t program = ::getpid();
  opener->setChildProcessModifier([program] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The program ended before the request was made: nothing will send it.
    if (::getppid() != program) ::_exit(127);
  });
  opener->setArguments({url});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedChannels);  // nothing to fill up unread
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, ended](int code, QProcess::ExitStatus status) {
                     if (QCoreApplication::closingDown()) return;
                     opener->deleteLater();
                     ended(status == QProcess::NormalExit && code == 0);
                   });
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, ended](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart || QCoreApplication::closingDown()) {
                       return;  // finished follows, or the program is ending
                     }
                     opener->deleteLater();
                     ended(false);
                   });
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener,
                   [opener] { StopOpener(*opener); });
  opener->start();
}

void SetDocumentOpener(std::function<void(const QString&)> opener) {
  if (!opener) {
    DocumentOpener() = nullptr;
    return;
  }
  DocumentOpener() = [opener = std::move(opener)](const QString& path,
                                                  const std::function<void(bool ok)>& ended) {
    opener(path);
    ended(true);
  };
}

void SetDocumentOpenerEndedLater(
    std::function<void(const QString&, std::function<void(bool ok)> ended)> opener) {
  DocumentOpener() = std::move(opener);
}
