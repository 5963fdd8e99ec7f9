// HasDocumentViewer against desktop folders made by the test: a CHM document
// has a viewer when xdg-open is on the PATH and an installed desktop entry is
// associated with its type, by a user's or the system's mimeapps.list, a
// defaults.list or mimeinfo.cache, unless the association is removed. A list
// that is a FIFO is passed over at once; one of 64 GiB, or a /proc file
// without end, is read only as far as its first mebibyte. OpenDocument runs
// the desktop's opener (a script the test puts on the PATH) with the path's
// bytes kept, and tells whether it succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <future>
#include <new>
#include <optional>
#include <thread>

#include "gui/app/desktop_services.h"

namespace {

void Write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

}  // namespace

class DocumentViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    const QString r = root_->path();
    qputenv("HOME", (r + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (r + "/home/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (r + "/home/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (r + "/etc/xdg").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (r + "/usr/share").toLocal8Bit());
    qputenv("PATH", (r + "/bin").toLocal8Bit());
    Write(r + "/bin/xdg-open", "#!/bin/sh\n");
    QFile::setPermissions(r + "/bin/xdg-open", QFile::ReadOwner | QFile::ExeOwner);
    // The document's type comes from the system's MIME database, found
    // through the data folders as well.
    QVERIFY(QFileInfo("/usr/share/mime/mime.cache").exists());
    QVERIFY(QDir().mkpath(r + "/usr/share"));
    QVERIFY(QFile::link("/usr/share/mime", r + "/usr/share/mime"));
    document_ = r + "/home/Tovyhelp.chm";
  }

  void cleanupTestCase() { root_.reset(); }

  void nothingAssociated() { QVERIFY(!HasDocumentViewer(document_)); }

  void systemCacheListsAnInstalledViewer() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\ntext/plain=editor.desktop;\n"
          "application/vnd.ms-htmlhelp=xchm.desktop;\n");
    QVERIFY(!HasDocumentViewer(document_));  // the entry itself is not installed
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    QVERIFY(HasDocumentViewer(document_));
  }

  void theTypesOtherNameCounts() {
    Write(root_->path() + "/usr/share/applications/defaults.list",
          "[Default Applications]\napplication/x-chm=viewer.desktop\n");
    Write(root_->path() + "/usr/share/applications/viewer.desktop", "[Desktop Entry]\n");
    QVERIFY(HasDocumentViewer(document_));
  }

  void aUsersAddedAssociation() {
    Write(root_->path() + "/home/.local/share/applications/mine.desktop", "[Desktop Entry]\n");
    Write(root_->path() + "/home/.config/mimeapps.list",
          "[Added Associations]\napplication/vnd.ms-htmlhelp=mine.desktop;\n");
    QVERIFY(HasDocumentViewer(document_));
  }

  // Each list xdg-open reads, on its own, names the viewer: mimeapps.list in
  // the user's and the system's configuration folders, and mimeapps.list,
  // defaults.list and mimeinfo.cache in the user's and the system's
  // application folders.
  void everyListXdgOpenReadsCounts_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("section");
    const QByteArray chosen = "[Default Applications]\n";
    QTest::newRow("user's configuration") << "home/.config/mimeapps.list" << chosen;
    QTest::newRow("system's configuration") << "etc/xdg/mimeapps.list" << chosen;
    QTest::newRow("user's applications: mimeapps.list")
        << "home/.local/share/applications/mimeapps.list" << chosen;
    QTest::newRow("user's applications: defaults.list")
        << "home/.local/share/applications/defaults.list" << chosen;
    QTest::newRow("user's applications: mimeinfo.cache")
        << "home/.local/share/applications/mimeinfo.cache" << QByteArray("[MIME Cache]\n");
    QTest::newRow("system's applications: mimeapps.list")
        << "usr/share/applications/mimeapps.list" << chosen;
    QTest::newRow("system's applications: defaults.list")
        << "usr/share/applications/defaults.list" << chosen;
    QTest::newRow("system's applications: mimeinfo.cache")
        << "usr/share/applications/mimeinfo.cache" << QByteArray("[MIME Cache]\n");
  }

  void everyListXdgOpenReadsCounts() {
    QFETCH(QString, list);
    QFETCH(QByteArray, section);
    Write(root_->path() + "/usr/share/applications/viewer.desktop", "[Desktop Entry]\n");
    QVERIFY(!HasDocumentViewer(document_));  // installed, but named by no list
    Write(root_->path() + "/" + list, section + "application/vnd.ms-htmlhelp=viewer.desktop;\n");
    QVERIFY(HasDocumentViewer(document_));
  }

  void aRemovedAssociationIsNone() {
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    Write(root_->path() + "/home/.config/mimeapps.list",
          "[Removed Associations]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    QVERIFY(!HasDocumentViewer(document_));
  }

  void noOpenerNoViewer() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    QVERIFY(QFile::remove(root_->path() + "/bin/xdg-open"));
    QVERIFY(!HasDocumentViewer(document_));
  }

  // A list kept elsewhere and linked in (as kept dotfiles are) is read.
  void aLinkedListIsRead() {
    Write(root_->path() + "/dotfiles/mimeapps.list",
          "[Default Applications]\napplication/vnd.ms-htmlhelp=mine.desktop;\n");
    Write(root_->path() + "/home/.local/share/applications/mine.desktop", "[Desktop Entry]\n");
    QVERIFY(QDir().mkpath(root_->path() + "/home/.config"));
    QVERIFY(QFile::link(root_->path() + "/dotfiles/mimeapps.list",
                        root_->path() + "/home/.config/mimeapps.list"));
    QVERIFY(HasDocumentViewer(document_));
  }

  // A FIFO in mimeapps.list's place, with no writer ever coming: it counts as
  // no list, and the answer (from the system's cache here) comes at once.
  void aFifoInPlaceOfTheListIsPassedOver() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    QVERIFY(QDir().mkpath(root_->path() + "/home/.config"));
    const QByteArray fifo = QFile::encodeName(root_->path() + "/home/.config/mimeapps.list");
    QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);

    std::promise<bool> answer;
    std::future<bool> answered = answer.get_future();
    std::thread lookup([&] { answer.set_value(HasDocumentViewer(document_)); });
    const bool in_time = answered.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!in_time) {
      // A look-up stuck opening the FIFO goes on once a writer comes.
      const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    lookup.join();
    QVERIFY2(in_time, "the look-up waited for a writer of the FIFO");
    QVERIFY(answered.get());
  }

  // A list far larger than any real one, as a sparse file: the look-up
  // reads its first mebibyte (1048576 bytes) and goes by the whole lines in
  // it, at once and without taking the file's size in memory. The list names
  // the installed viewer in one line that starts at `at`.
  void aHugeListIsReadOnlyAsFarAsTheLimit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("found");
    const qint64 mebibyte = 1 << 20;
    const qint64 huge = qint64(64) << 30;
    QTest::newRow("64 GiB, the line at the start") << huge << qint64(100) << true;
    QTest::newRow("64 GiB, the line ending just before the limit")
        << huge << mebibyte - qint64(Line().size()) << true;
    QTest::newRow("64 GiB, the line past the limit") << huge << huge / 2 << false;
    // The limit falls after "viewer.desktop;" of the line: a cut line is no
    // line at all.
    QTest::newRow("2 MiB, the line cut by the limit")
        << 2 * mebibyte << mebibyte - qint64(Line().indexOf("broken")) << false;
  }

  void aHugeListIsReadOnlyAsFarAsTheLimit() {
    QFETCH(qint64, size);
    QFETCH(qint64, at);
    QFETCH(bool, found);
    Write(root_->path() + "/usr/share/applications/viewer.desktop", "[Desktop Entry]\n");
    QFile list(root_->path() + "/home/.config/mimeapps.list");
    QVERIFY(QDir().mkpath(root_->path() + "/home/.config"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    QCOMPARE(list.write("[Default Applications]\n"), qint64(23));
    QVERIFY(list.resize(size));  // holes read as NULs: one endless line
    QVERIFY(list.seek(at - 1));
    QCOMPARE(list.write("\n" + Line()), qint64(Line().size() + 1));
    list.close();
    QCOMPARE(QFileInfo(list).size(), std::max(size, at + Line().size()));
    QCOMPARE(LookUpWithoutRunningOutOfMemory(), std::optional<bool>(found));
  }

  // A /proc file in a list's place says it is a regular file of no size and
  // gives data without end (the process's page map: 8 bytes for each page of
  // its address space, hundreds of GiB): the look-up takes the first
  // mebibyte, finds nothing in it, and goes on to the other lists.
  void aProcFileAsTheList_data() {
    QTest::addColumn<bool>("viewer_in_system_cache");
    QTest::newRow("the system's cache names the viewer") << true;
    QTest::newRow("no other list") << false;
  }

  void aProcFileAsTheList() {
    QFETCH(bool, viewer_in_system_cache);
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    if (viewer_in_system_cache) {
      Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
            "[MIME Cache]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    }
    QVERIFY(QDir().mkpath(root_->path() + "/home/.config"));
    QVERIFY(QFile::link("/proc/self/pagemap", root_->path() + "/home/.config/mimeapps.list"));
    QCOMPARE(LookUpWithoutRunningOutOfMemory(), std::optional<bool>(viewer_in_system_cache));
  }

  // The opener is given the path as a file URL in which every byte is kept:
  // a folder named by the bytes FF FE (not UTF-8) arrives as "%FF%FE".
  void theOpenerGetsThePathsBytes() {
    const QString r = root_->path();
    // The expected URL below is written out for a folder name of plain
    // letters, digits and "/-_.".
    QVERIFY(QRegularExpression("^[A-Za-z0-9/._-]+$").match(r).hasMatch());
    WriteOpener("printf '%s' \"$1\" > \"$0.args\"\nexit 0\n");
    const std::string folder = QFile::encodeName(r).toStdString() + "/\xFF\xFE";
    QVERIFY(::mkdir(folder.c_str(), 0755) == 0);
    // QTemporaryDir removes by name as text, which this name is not.
    const auto remove = qScopeGuard([&] { ::rmdir(folder.c_str()); });
    const std::string document = folder + "/Tovyhelp.chm";
    const std::optional<bool> ok = OpenAndWait(document);
    QCOMPARE(ok, std::optional<bool>(true));
    QFile args(r + "/bin/xdg-open.args");
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), QByteArray("file://" + r.toLatin1() + "/%FF%FE/Tovyhelp.chm"));
  }

  void anOpenerThatFailsIsTold() {
    WriteOpener("exit 4\n");
    QCOMPARE(OpenAndWait("/nowhere/Tovyhelp.chm"), std::optional<bool>(false));
  }

  void anOpenerThatCannotStartIsTold() {
    QVERIFY(QFile::remove(root_->path() + "/bin/xdg-open"));
    QCOMPARE(OpenAndWait("/nowhere/Tovyhelp.chm"), std::optional<bool>(false));
  }

  void anotherTypeDoesNotCount() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/pdf=reader.desktop;\n");
    Write(root_->path() + "/usr/share/applications/reader.desktop", "[Desktop Entry]\n");
    QVERIFY(!HasDocumentViewer(document_));
  }

 private:
  // The association line of the huge list tests.
  static QByteArray Line() {
    return "application/vnd.ms-htmlhelp=viewer.desktop;broken.desktop;\n";
  }

  // HasDocumentViewer(document_), or nothing when it ran out of memory.
  std::optional<bool> LookUpWithoutRunningOutOfMemory() {
    try {
      return HasDocumentViewer(document_);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }

  // The opener on the PATH: a shell script with `body`.
  void WriteOpener(const QByteArray& body) {
    const QString opener = root_->path() + "/bin/xdg-open";
    QFile::remove(opener);
    Write(opener, "#!/bin/sh\n" + body);
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
  }

  // Opens `document` and waits (5 s at most) for the opener's end: what
  // OpenDocument told, or nothing when it did not tell exactly once in time
  // or the opener was not gone after.
  std::optional<bool> OpenAndWait(const std::string& document) {
    auto told = std::make_shared<std::vector<bool>>();
    OpenDocument(document, [told](bool ok) { told->push_back(ok); });
    [[maybe_unused]] const bool in_time = QTest::qWaitFor([&] { return !told->empty(); }, 5000);
    // The opener is gone once it has told (5 s at most).
    const bool gone = QTest::qWaitFor(
        [] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 5000);
    if (!gone || told->size() != 1) return std::nullopt;
    return told->front();
  }

  std::unique_ptr<QTemporaryDir> root_;
  QString document_;
};

QTEST_GUILESS_MAIN(DocumentViewerTest)
#include "document_viewer_test.moc"
