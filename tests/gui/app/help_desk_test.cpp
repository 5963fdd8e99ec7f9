// Help through the desktop's own help desk, on real folders: a folder whose
// name is not UTF-8, what the desk takes for the document (a file, a link, a
// folder, a device), a folder or FIFO under the document's name, a document
// an ordinary user may not read or reach, a folder whose path is longer than
// the system takes, an opener (a script on the PATH) that fails, one that
// never returns when the program ends (by Exit or a signal), one that waits
// for its viewer while Help is asked again, and an opener's failure that
// comes while a message is showing.
//
// The unreadable document needs another user than root, who reads anything:
// the test makes an ordinary user and runs itself as that user (setpriv) in
// probe mode, which runs Help in its current folder and prints what it did.
// The program's end is watched from outside too: the test runs itself in
// end mode, which opens Help and ends as Exit ends the program, or by a
// signal.
#include "gui/app/help_desk.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "core/process/signal_hold.h"
#include "gui/app/application.h"
#include "gui/app/desktop_services.h"
#include "gui/windows/message_dialog.h"
#include "support/message_recorder.h"
#include "support/program_fixture.h"

using TestingSupport::MessageRecorder;
using TestingSupport::ShownMessage;

namespace {

constexpr const char* kUser = "tovyhelp1";  // an ordinary user, made by the test

// Written out here, not taken from the code under test.
const ShownMessage kNoHelpFile{" Information.", "No help file Tovyhelp.chm in this folder.",
                               "Start Odrey from the menu or copy it here."};
const ShownMessage kOpenFailed{" Information.", "The CHM viewer could not open Tovyhelp.chm.",
                               "See why in a terminal: xdg-open Tovyhelp.chm"};
const ShownMessage kPathTooLong{" Information.", "Folder path too long to open Tovyhelp.chm.",
                                "Start Odrey from a folder with a shorter path."};

void Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Probe mode: Help in the current folder, with a viewer said to be there and
// the opener recorded; prints one line per message and per document opened.
int Probe() {
  MessageRecorder recorder;
  QStringList opened;
  SetDocumentViewerCheck([](const QString&) { return true; });
  SetDocumentOpener([&](const QString& path) { opened << path; });
  ShowHelp(recorder.messages);
  for (const ShownMessage& m : recorder.shown) {
    std::printf("notice|%s|%s\n", m.line1.c_str(), m.line2.c_str());
  }
  for (const QString& path : opened) std::printf("open|%s\n", qPrintable(path));
  return 0;
}

// End mode: the program's own start and end around Help. Help opens the
// document in the current folder with the opener on the PATH; once the
// opener has written "opener.pids" (10 s at most), the program is ended as
// `how` says, and this process ends when its event loop has:
//   exit    as Exit ends it
//   signal  by the signal the test sends (should none come, it ends itself
//           after 30 s)
//   hold    as a save meets a SIGTERM: with the end signals held
//           (Runtime::SignalHold) it sends itself SIGTERM, runs the event
//           loop for a moment and writes "held" when nothing has ended it
//           meanwhile; then the hold ends and the signal is acted on.
int OpenThenEnd(const QString& how) {
  // As a terminal starts it: a signal that the test runner or its shell
  // ignores for background jobs (SIGINT) is not passed on as ignored.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
  DesktopApplication application;
  application.Initialize();
  MessageRecorder recorder;
  SetDocumentViewerCheck([](const QString&) { return true; });
  ShowHelp(recorder.messages);
  QTimer::singleShot(0, [&application, how] {
    // Ends in any case: the test tells an opener that never wrote.
    const bool written = QTest::qWaitFor([] { return QFileInfo::exists("opener.pids"); }, 10000);
    if (how == u"hold" && written) {
      Runtime::SignalHold hold;
      ::kill(::getpid(), SIGTERM);
      QTest::qWait(500);
      QFile held("held");
      if (!application.Terminated()) held.open(QIODevice::WriteOnly);
    }
    if (how == u"exit" || !written) {
      application.Terminate();
    } else {
      QTimer::singleShot(30000, [&application] { application.Terminate(); });
    }
  });
  return application.Run();
}

// Whether process `pid` has ended: it is gone, or a zombie left for its
// parent to reap.
bool Ended(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // "PID (NAME) STATE ...": the state follows the name's last ")".
  const qsizetype after_name = text.lastIndexOf(')');
  return after_name < 0 || text.mid(after_name + 2, 1) == "Z";
}

// The command line of process `pid`, its arguments joined by spaces.
QByteArray CommandLine(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().replace('\0', ' ').trimmed();
}

}  // namespace

class HelpDeskTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InitResources();
    if (::geteuid() == 0 && ::getpwnam(kUser) == nullptr) {
      const std::string command = std::string("useradd --system --no-create-home ") +
                                  "--shell /usr/sbin/nologin " + kUser + " >/dev/null 2>&1";
      // Another test may hold the user files' lock for a moment.
      for (int attempt = 0; attempt < 20 && ::getpwnam(kUser) == nullptr; ++attempt) {
        if (std::system(command.c_str()) != 0) QTest::qSleep(250);
      }
    }
  }

  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    previous_ = QDir::currentPath();
    previous_path_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(root_->path() + "/bin"));
    QVERIFY(QDir().mkpath(root_->path() + "/bin"));
    QVERIFY(QDir().mkpath(root_->path() + "/work"));
    QVERIFY(QDir::setCurrent(root_->path() + "/work"));
    recorder_ = std::make_unique<MessageRecorder>();
    SetDocumentViewerCheck([this](const QString& path) {
      viewer_asked_ << path;
      return true;
    });
    viewer_asked_.clear();
  }

  void cleanup() {
    // Every opener started has ended and is gone (5 s at most).
    QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 5000);
    SetDocumentViewerCheck({});
    SetDocumentOpener({});
    recorder_.reset();
    QDir::setCurrent(previous_);
    qputenv("PATH", previous_path_);
    root_.reset();
  }

  // The folder's name is the bytes FF FE: the document in it is found, and
  // the opener is given its path with those bytes.
  void aFolderNotNamedInUtf8() {
    const QString r = root_->path();
    // The expected URL is written out for a folder name of plain characters.
    QVERIFY(QRegularExpression("^[A-Za-z0-9/._-]+$").match(r).hasMatch());
    WriteOpener("printf '%s' \"$1\" > \"$0.args\"\nexit 0\n");
    const std::string folder = QFile::encodeName(r).toStdString() + "/\xFF\xFE";
    const std::string document = folder + "/Tovyhelp.chm";
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    // QTemporaryDir removes by name as text, which this name is not.
    const auto remove = qScopeGuard([&] {
      ::unlink(document.c_str());
      ::rmdir(folder.c_str());
    });
    const int fd = ::open(document.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QCOMPARE(::chdir(folder.c_str()), 0);

    ShowHelp(recorder_->messages);
    QFile args(r + "/bin/xdg-open.args");
    QTRY_VERIFY_WITH_TIMEOUT((args.exists() && args.size() > 0) || !recorder_->shown.empty(), 5000);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>());
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), QByteArray("file://" + r.toLatin1() + "/%FF%FE/Tovyhelp.chm"));
  }

  // The desktop's opener exits with a failure (4: "the action failed"): the
  // message dialog says so.
  void anOpenerThatFails() {
    WriteOpener("exit 4\n");
    Write("Tovyhelp.chm", "ITSF");
    ShowHelp(recorder_->messages);
    QTRY_COMPARE_WITH_TIMEOUT(recorder_->shown, std::vector<ShownMessage>{kOpenFailed}, 5000);
  }

  // The help's pages (the folder Tovyhelp with its index.html) beside the
  // document's real file are what the opener is given, when a browser is
  // there: beside the document itself, or beside the file that a link named
  // Tovyhelp.chm leads to (the launcher's link to the installed help), not
  // in the current folder then. Without them, or without a browser, the
  // document is.
  void thePagesBesideTheDocumentAreOpened_data() {
    QTest::addColumn<bool>("linked");  // Tovyhelp.chm a link to installed/Tovyhelp.chm
    QTest::addColumn<QString>(
        "pages_here");  // in work/: "", "pages", "folder" (index.html a folder)
    QTest::addColumn<bool>("pages_installed");  // installed/Tovyhelp/index.html
    QTest::addColumn<bool>("browser");
    QTest::addColumn<QString>("opened");  // from the root folder
    QTest::newRow("pages here") << false << "pages" << false << true << "work/Tovyhelp/index.html";
    QTest::newRow("no pages") << false << "" << false << true << "work/Tovyhelp.chm";
    QTest::newRow("an index that is a folder")
        << false << "folder" << false << true << "work/Tovyhelp.chm";
    QTest::newRow("no browser") << false << "pages" << false << false << "work/Tovyhelp.chm";
    QTest::newRow("a link, pages beside its file")
        << true << "pages" << true << true << "installed/Tovyhelp/index.html";
    QTest::newRow("a link, pages only here")
        << true << "pages" << false << true << "work/Tovyhelp.chm";
  }
  void thePagesBesideTheDocumentAreOpened() {
    QFETCH(bool, linked);
    QFETCH(QString, pages_here);
    QFETCH(bool, pages_installed);
    QFETCH(bool, browser);
    QFETCH(QString, opened);
    const QString r = QFileInfo(root_->path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(r + "/installed/Tovyhelp"));
    Write(r + "/installed/Tovyhelp.chm", "ITSF");
    if (pages_installed) Write(r + "/installed/Tovyhelp/index.html", "<html>");
    if (linked) {
      QVERIFY(QFile::link(r + "/installed/Tovyhelp.chm", r + "/work/Tovyhelp.chm"));
    } else {
      Write(r + "/work/Tovyhelp.chm", "ITSF");
    }
    if (pages_here == u"pages") {
      QVERIFY(QDir().mkpath(r + "/work/Tovyhelp"));
      Write(r + "/work/Tovyhelp/index.html", "<html>");
    } else if (pages_here == u"folder") {
      QVERIFY(QDir().mkpath(r + "/work/Tovyhelp/index.html"));
    }
    SetDocumentViewerCheck(
        [browser](const QString& path) { return browser || !path.endsWith(".html"); });
    QStringList asked;
    SetDocumentOpener([&](const QString& path) { asked << path; });

    ShowHelp(recorder_->messages);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>());
    QCOMPARE(asked, QStringList{r + "/" + opened});
  }

  // A folder whose path is longer than the system takes (PATH_MAX, 4096
  // bytes) holds the document: Help says the path is too long, not that the
  // document is missing, and hands nothing to a viewer.
  void aFolderPathLongerThanTheSystemTakes() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    const std::string name(200, 'd');
    int depth = 0;
    // QTemporaryDir removes by absolute names, which the system refuses here.
    const auto climb_out = qScopeGuard([&] {
      ::unlink("Tovyhelp.chm");
      for (; depth > 0; --depth) {
        if (::chdir("..") != 0 || ::rmdir(name.c_str()) != 0) break;
      }
    });
    for (; depth < 25; ++depth) {
      QCOMPARE(::mkdir(name.c_str(), 0755), 0);
      QCOMPARE(::chdir(name.c_str()), 0);
    }
    QVERIFY(std::filesystem::current_path().string().size() > 4096);
    const int fd = ::open("Tovyhelp.chm", O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "ITSF", 4), ssize_t(4));
    ::close(fd);

    ShowHelp(recorder_->messages);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kPathTooLong});
    QCOMPARE(viewer_asked_, QStringList());
    QCOMPARE(opened, QStringList());
  }

  // An opener that never returns (it waits for a viewer that never ends, as
  // xdg-open waits for the viewer it starts): when the program ends through
  // Exit, or a signal that asks it to end (from `kill`, a session's end, a
  // terminal's Ctrl+C), also one that comes during a save, both have ended
  // too, and the signal still ends the program. A program killed outright
  // can do nothing itself: the system stops its opener then, whose viewer
  // stays.
  void aViewerThatNeverReturnsEndsWithTheProgram_data() {
    QTest::addColumn<QString>("how");  // as OpenThenEnd takes it
    QTest::addColumn<int>("signal");   // that the test sends, or that ends the program
    QTest::addColumn<bool>("viewer_ends");
    QTest::newRow("Exit") << "exit" << 0 << true;
    QTest::newRow("SIGTERM") << "signal" << SIGTERM << true;
    QTest::newRow("SIGHUP") << "signal" << SIGHUP << true;
    QTest::newRow("SIGINT") << "signal" << SIGINT << true;
    QTest::newRow("SIGTERM during a save") << "hold" << SIGTERM << true;
    QTest::newRow("SIGKILL") << "signal" << SIGKILL << false;
  }
  void aViewerThatNeverReturnsEndsWithTheProgram() {
    QFETCH(QString, how);
    QFETCH(int, signal);
    QFETCH(bool, viewer_ends);
    WriteOpener(
        "/bin/sleep 100000 &\n"
        "echo \"$$ $!\" > opener.pids.new\n"
        "/bin/mv opener.pids.new opener.pids\n"
        "wait\n");
    Write("Tovyhelp.chm", "ITSF");
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {"--open-then-end", how});
    if (how == u"signal") {
      QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists("opener.pids"), 10000);
      ::kill(static_cast<pid_t>(program.processId()), signal);
    }
    const bool ended = program.waitForFinished(20000);
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }

    QFile file("opener.pids");
    QVERIFY2(file.open(QIODevice::ReadOnly), "the opener did not start");
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    QCOMPARE(fields.size(), 2);
    const qint64 opener = fields[0].toLongLong();
    const qint64 viewer = fields[1].toLongLong();
    QVERIFY(opener > 0 && viewer > 0);
    // Whatever is left of them is ended here, found by what they run, so
    // that a number passed on to another process is never signalled.
    const auto end_left_over = qScopeGuard([&] {
      if (!Ended(opener) && CommandLine(opener).contains("xdg-open")) ::kill(opener, SIGKILL);
      if (!Ended(viewer) && CommandLine(viewer) == "/bin/sleep 100000") ::kill(viewer, SIGKILL);
    });
    QVERIFY2(ended, "the program did not end");
    if (signal == 0) {
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 0);
    } else {
      QCOMPARE(program.exitStatus(), QProcess::CrashExit);
      QCOMPARE(program.exitCode(), signal);  // the signal that ended it
    }
    if (how == u"hold") QVERIFY2(QFileInfo::exists("held"), "the signal was not held");
    QTRY_VERIFY2_WITH_TIMEOUT(Ended(opener), "the opener runs on after the program", 10000);
    if (viewer_ends) {
      QTRY_VERIFY2_WITH_TIMEOUT(Ended(viewer), "the viewer runs on after the program", 10000);
    }
  }

  // The desktop's opener waits for the viewer it started, as xdg-open does
  // without a desktop of its own: while it runs, Help starts no second one;
  // once it has ended, Help starts one again.
  void noSecondOpenerWhileTheFirstRuns() {
    // Start N appends a line to "starts" and ends once "end.N" is there
    // (60 s at most, so that none outlives a failed test for long).
    // The program's PATH holds only the opener: the script finds its own
    // tools, or its wait would spin through "sleep: not found" and end early.
    WriteOpener(
        "PATH=/usr/bin:/bin\n"
        "echo started >> starts\n"
        "n=$(wc -l < starts)\n"
        "i=0\n"
        "while [ ! -e end.$n ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n");
    Write("Tovyhelp.chm", "ITSF");
    const auto end_openers = qScopeGuard([] {
      Write("end.1", "");
      Write("end.2", "");
    });
    auto openers = [] { return qApp->findChildren<QProcess*>().size(); };
    auto starts = [] {
      QFile file("starts");
      return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };

    ShowHelp(recorder_->messages);
    QCOMPARE(openers(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(starts(), 1, 10000);
    ShowHelp(recorder_->messages);
    ShowHelp(recorder_->messages);
    QCOMPARE(openers(), 1);

    Write("end.1", "");
    QTRY_COMPARE_WITH_TIMEOUT(openers(), 0, 10000);
    ShowHelp(recorder_->messages);
    QCOMPARE(openers(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(starts(), 2, 10000);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>());
  }

  // A folder named Tovyhelp.chm is not the document: no help file here.
  void aFolderUnderTheDocumentsName() {
    QStringList opened;
    SetDocumentOpener([&](const QString& path) { opened << path; });
    QVERIFY(QDir().mkdir("Tovyhelp.chm"));
    ShowHelp(recorder_->messages);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
    QCOMPARE(viewer_asked_, QStringList());
    QCOMPARE(opened, QStringList());
  }

  // What the desk's own look finds under the document's name on the real file
  // system: only a regular file, or a link to one, is the document.
  void theDeskLooksAtWhatTheNameLeadsTo_data() {
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("found");
    const int readable = static_cast<int>(Help::HelpFile::Readable);
    const int missing = static_cast<int>(Help::HelpFile::Missing);
    QTest::newRow("a file") << "file" << readable;
    QTest::newRow("a link to a file") << "link to file" << readable;
    QTest::newRow("nothing") << "nothing" << missing;
    QTest::newRow("a folder") << "folder" << missing;
    QTest::newRow("a link to a folder") << "link to folder" << missing;
    QTest::newRow("a link to nothing") << "dangling link" << missing;
    QTest::newRow("a link to a device") << "link to device" << missing;
  }

  void theDeskLooksAtWhatTheNameLeadsTo() {
    QFETCH(QString, made);
    QFETCH(int, found);
    const QString work = QDir::currentPath();
    QVERIFY(QDir().mkdir(work + "/elsewhere"));
    Write(work + "/elsewhere/help.chm", "ITSF");
    if (made == u"file") Write(work + "/Tovyhelp.chm", "ITSF");
    if (made == u"folder") QVERIFY(QDir().mkdir(work + "/Tovyhelp.chm"));
    const QString target = made == u"link to file"     ? work + "/elsewhere/help.chm"
                           : made == u"link to folder" ? work + "/elsewhere"
                           : made == u"dangling link"  ? work + "/elsewhere/none.chm"
                           : made == u"link to device" ? QStringLiteral("/dev/null")
                                                       : QString();
    if (!target.isEmpty()) QVERIFY(QFile::link(target, work + "/Tovyhelp.chm"));
    const std::string path = QFile::encodeName(work + "/Tovyhelp.chm").toStdString();
    QCOMPARE(static_cast<int>(DesktopHelpDesk().Look(path)), found);
  }

  // A FIFO named Tovyhelp.chm, with no writer ever coming, is not the
  // document either, and is looked at without waiting on it.
  void aFifoUnderTheDocumentsName() {
    QCOMPARE(::mkfifo("Tovyhelp.chm", 0644), 0);
    const std::string path = QFile::encodeName(QDir::currentPath()).toStdString() + "/Tovyhelp.chm";
    std::promise<Help::HelpFile> answer;
    std::future<Help::HelpFile> answered = answer.get_future();
    std::thread look([&] { answer.set_value(DesktopHelpDesk().Look(path)); });
    const bool in_time = answered.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!in_time) {
      // A look stuck opening the FIFO goes on once a writer comes.
      const int writer = ::open("Tovyhelp.chm", O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    look.join();
    QVERIFY2(in_time, "Help waited for a writer of the FIFO");
    QVERIFY(answered.get() == Help::HelpFile::Missing);
    ShowHelp(recorder_->messages);
    QCOMPARE(recorder_->shown, std::vector<ShownMessage>{kNoHelpFile});
  }

  // A document this user may not read: root's, mode 0600, or a link to one
  // in a folder of root's that the user may not enter. Help says so, not
  // that there is none; once the file or folder is open to all, Help opens it.
  void aDocumentTheUserMayNotRead_data() {
    QTest::addColumn<QString>("document");  // where its bytes are, under the test's folder
    QTest::addColumn<QString>("closed");    // what is closed to the user
    QTest::newRow("root's file, mode 0600") << "work/Tovyhelp.chm"
                                            << "work/Tovyhelp.chm";
    QTest::newRow("a link into a folder the user may not enter") << "locked/help.chm"
                                                                 << "locked";
  }

  void aDocumentTheUserMayNotRead() {
    QFETCH(QString, document);
    QFETCH(QString, closed);
    if (::geteuid() != 0) QSKIP("needs root to make an ordinary user and run Help as that user");
    QVERIFY2(::getpwnam(kUser) != nullptr, "useradd could not make the test's user");
    const QString work = root_->path() + "/work";
    QVERIFY(QFile::setPermissions(root_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    QVERIFY(QDir(root_->path()).mkpath(QFileInfo(document).path()));
    Write(root_->path() + "/" + document, "ITSF");
    if (document != u"work/Tovyhelp.chm") {
      QVERIFY(QFile::link(root_->path() + "/" + document, work + "/Tovyhelp.chm"));
    }
    const QByteArray closed_path = QFile::encodeName(root_->path() + "/" + closed);
    const bool folder = QFileInfo(root_->path() + "/" + closed).isDir();
    QCOMPARE(::chmod(closed_path.constData(), folder ? 0700 : 0600), 0);
    QCOMPARE(RunAsUser(work), QByteArray("notice|Tovyhelp.chm in this folder cannot be read."
                                         "|Make it readable: chmod a+r Tovyhelp.chm\n"));
    QCOMPARE(::chmod(closed_path.constData(), folder ? 0755 : 0644), 0);
    QCOMPARE(RunAsUser(work), "open|" + work.toUtf8() + "/Tovyhelp.chm\n");
  }

  // An opener's failure that comes while a message is up waits until that
  // message, and any shown straight after it, has closed.
  void aFailureWaitsWhileAMessageShows() {
    TestingSupport::ProgramUnderTest program;
    MessageDialog* form = &program.MessageDialog();
    int told = 0;
    WhenNoMessageShows([&] { ++told; });
    QCOMPARE(told, 1);  // nothing showing: at once

    form->show();
    WhenNoMessageShows([&] { ++told; });
    QCOMPARE(told, 1);
    form->accept();
    form->show();  // the next message, shown by the code that went on
    QCoreApplication::sendPostedEvents();
    QCOMPARE(told, 1);
    form->accept();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(told, 2);
  }

  // Only the message dialog holds a failure back: with another dialog up
  // (the settings dialog, whose Help started the opener) it is told at once.
  void anotherDialogDoesNotHoldAFailure() {
    TestingSupport::ProgramUnderTest program;
    SettingsDialog& settings = program.SettingsDialog();
    settings.show();
    int told = 0;
    WhenNoMessageShows([&] { ++told; });
    QCOMPARE(told, 1);
    settings.hide();
  }

 private:
  // The opener on the PATH: a shell script with `body`.
  void WriteOpener(const QByteArray& body) {
    const QString opener = root_->path() + "/bin/xdg-open";
    Write(opener, "#!/bin/sh\n" + body);
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
  }

  // What probe mode printed, run as the test's user in `folder` (10 s at most).
  QByteArray RunAsUser(const QString& folder) {
    QProcess probe;
    probe.setWorkingDirectory(folder);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start("/usr/bin/setpriv",
                {QString("--reuid=") + kUser, QString("--regid=") + kUser, "--clear-groups",
                 QCoreApplication::applicationFilePath(), "--probe"});
    if (!probe.waitForFinished(10000)) {
      probe.kill();
      probe.waitForFinished();
      return "<hung>";
    }
    return probe.readAllStandardOutput();
  }

  std::unique_ptr<QTemporaryDir> root_;
  std::unique_ptr<MessageRecorder> recorder_;
  QString previous_;
  QByteArray previous_path_;
  QStringList viewer_asked_;
};

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--probe") return Probe();
  if (argc == 3 && std::string(argv[1]) == "--open-then-end") return OpenThenEnd(argv[2]);
  QApplication app(argc, argv);
  HelpDeskTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "help_desk_test.moc"
