// HasDocumentViewer against desktop folders made by the test: a CHM document
// has a viewer when xdg-open is on the PATH and an installed desktop entry is
// associated with its type, by a user's or the system's mimeapps.list, a
// defaults.list or mimeinfo.cache, unless the association is removed.
#include <QTemporaryDir>
#include <QtTest>

#include "platform/desktop.h"

namespace {

// Makes the missing parent folders first, since opening a QFile does not, so a test can name a
// path deep inside the fresh tree.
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
  // Qt Test runs this before each test function. Assigning the new folder deletes the previous one
  // with its files, so no association carries over from one test to the next.
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    const QString r = root_->path();
    qputenv("HOME", (r + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (r + "/home/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (r + "/home/.local/share").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (r + "/etc/xdg").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (r + "/usr/share").toLocal8Bit());
    // The PATH holds this one folder, so an xdg-open installed on the machine itself cannot be
    // found.
    qputenv("PATH", (r + "/bin").toLocal8Bit());
    Write(r + "/bin/xdg-open", "#!/bin/sh\n");
    // A file that QFile creates has no execute permission, so it is added separately.
    QFile::setPermissions(r + "/bin/xdg-open", QFile::ReadOwner | QFile::ExeOwner);
    // The document's type comes from the system's MIME database, found
    // through the data folders as well.
    QVERIFY(QFileInfo("/usr/share/mime/mime.cache").exists());
    // QFile::link does not create folders, so the link's parent has to exist first.
    QVERIFY(QDir().mkpath(r + "/usr/share"));
    QVERIFY(QFile::link("/usr/share/mime", r + "/usr/share/mime"));
    // No test creates this document, so its type has to follow from the name.
    document_ = r + "/home/Tovyhelp.chm";
  }

  void cleanupTestCase() { root_.reset(); }

  // The opener and the MIME types are in place here, but no list and no desktop entry exist.
  void nothingAssociated() { QVERIFY(!HasDocumentViewer(document_)); }

  void systemCacheListsAnInstalledViewer() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\ntext/plain=editor.desktop;\n"
          "application/vnd.ms-htmlhelp=xchm.desktop;\n");
    QVERIFY(!HasDocumentViewer(document_));  // the entry itself is not installed
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    QVERIFY(HasDocumentViewer(document_));
  }

  // The list names application/x-chm, where the cache test above uses application/vnd.ms-htmlhelp;
  // either name has to lead to the viewer.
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

  void aRemovedAssociationIsNone() {
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    Write(root_->path() + "/home/.config/mimeapps.list",
          "[Removed Associations]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    QVERIFY(!HasDocumentViewer(document_));
  }

  // The association and the entry match those that give a viewer in
  // systemCacheListsAnInstalledViewer, so the missing opener alone changes the answer.
  void noOpenerNoViewer() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/vnd.ms-htmlhelp=xchm.desktop;\n");
    Write(root_->path() + "/usr/share/applications/xchm.desktop", "[Desktop Entry]\n");
    QVERIFY(QFile::remove(root_->path() + "/bin/xdg-open"));
    QVERIFY(!HasDocumentViewer(document_));
  }

  // The opener, the cache and the installed entry are all present; the listed type is the one
  // thing that does not fit the document.
  void anotherTypeDoesNotCount() {
    Write(root_->path() + "/usr/share/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/pdf=reader.desktop;\n");
    Write(root_->path() + "/usr/share/applications/reader.desktop", "[Desktop Entry]\n");
    QVERIFY(!HasDocumentViewer(document_));
  }

 private:
  std::unique_ptr<QTemporaryDir> root_;
  QString document_;
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(DocumentViewerTest)
#include "document_viewer_test.moc"
