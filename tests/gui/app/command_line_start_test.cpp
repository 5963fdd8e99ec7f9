// What the command line hands on to the start, run in this process as main()
// runs it, before any application object: the style sheet's text in place
// of -stylesheet (which Qt then never sees), read as Qt reads a style sheet
// file (its byte order mark, names relative to its folder) but only as far
// as a bound of size and time; and QT_SCALE_FACTOR refused outside 0.1 to 10.
#include <fcntl.h>
#include <unistd.h>

#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/app/command_line.h"

using namespace std::chrono_literals;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A command line as main() gets it: writable strings, a null pointer after
// the last.
struct Arguments {
  explicit Arguments(const QStringList& list) {
    for (const QString& argument : list) strings.push_back(argument.toStdString());
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(strings.size());
  }
  // What argv holds now, up to the null pointer that must follow argc entries.
  QStringList Left() const {
    QStringList left;
    for (int i = 0; i < argc; ++i) left << QString::fromStdString(pointers[i]);
    if (pointers[argc] != nullptr) left << "<no null pointer after argc>";
    return left;
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  int argc = 0;
};

const char kLook[] = "QLineEdit { color: navy; } /* \xC3\xA9 */\n";

}  // namespace

class CommandLineStartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    Write(root_->path() + "/look.qss", kLook);
    Write(root_->path() + "/other.qss", "QLabel { color: red; }");
    qunsetenv("QT_SCALE_FACTOR");
  }
  void cleanup() {
    qunsetenv("QT_SCALE_FACTOR");
    root_.reset();
  }

  // Each form Qt reads the option in is taken out of argv with its value;
  // the rest stays in order. Of two, the last one's text is used, as Qt
  // would have used it.
  void theStyleSheetReachesTheStartAsText_data() {
    QTest::addColumn<QStringList>("given");  // "LOOK" and "OTHER" stand for the files
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("styled");
    QTest::newRow("-stylesheet FILE") << QStringList{"-stylesheet", "LOOK", "-style", "Fusion"}
                                      << QStringList{"-style", "Fusion"} << true;
    QTest::newRow("-stylesheet=FILE")
        << QStringList{"-reverse", "-stylesheet=LOOK"} << QStringList{"-reverse"} << true;
    QTest::newRow("--stylesheet FILE")
        << QStringList{"--stylesheet", "LOOK", "-reverse"} << QStringList{"-reverse"} << true;
    QTest::newRow("--stylesheet=FILE") << QStringList{"--stylesheet=LOOK"} << QStringList{} << true;
    QTest::newRow("two, the last counts")
        << QStringList{"-stylesheet", "OTHER", "-title", "Trip", "-stylesheet=LOOK"}
        << QStringList{"-title", "Trip"} << true;
    QTest::newRow("none") << QStringList{"-style", "Fusion"} << QStringList{"-style", "Fusion"}
                          << false;
    // The value of another option, so nothing is read (the file is not
    // there), and not handed to Qt either, which might read it as the option.
    QTest::newRow("a title that looks like one")
        << QStringList{"-title", "-stylesheet=NONE", "-reverse"}
        << QStringList{"-title", "-reverse"} << false;
  }
  void theStyleSheetReachesTheStartAsText() {
    QFETCH(QStringList, given);
    QFETCH(QStringList, left);
    QFETCH(bool, styled);
    given.replaceInStrings("LOOK", root_->path() + "/look.qss");
    given.replaceInStrings("OTHER", root_->path() + "/other.qss");
    given.replaceInStrings("NONE", root_->path() + "/none.qss");
    Arguments arguments(QStringList{"tovycalc"} + given);
    StartOptions start;
    QCOMPARE(HandleCommandLine(arguments.argc, arguments.pointers.data(), start).value_or(-1), -1);
    QCOMPARE(arguments.Left(), QStringList{"tovycalc"} + left);
    QCOMPARE(start.style_sheet.has_value(), styled);
    if (styled) QCOMPARE(*start.style_sheet, QString::fromUtf8(kLook));
  }

  // As Qt reads a text file: UTF-8 unless a byte order mark says otherwise,
  // the mark itself dropped.
  void theTextIsReadAsQtReadsAFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QString::fromUtf8(kLook);
    QTest::newRow("UTF-8") << QByteArray(kLook);
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + kLook;
    QTest::newRow("UTF-16LE with a mark")
        << QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
  }
  void theTextIsReadAsQtReadsAFile() {
    QFETCH(QByteArray, bytes);
    Write(root_->path() + "/look.qss", bytes);
    Arguments arguments({"tovycalc", "-stylesheet", root_->path() + "/look.qss"});
    StartOptions start;
    QCOMPARE(HandleCommandLine(arguments.argc, arguments.pointers.data(), start).value_or(-1), -1);
    QCOMPARE(start.style_sheet.value_or("<none>"), QString::fromUtf8(kLook));
  }

  // A file named in url(...) by a relative name is found beside the style
  // sheet, as when Qt reads the file; "F/" stands for the sheet's folder.
  void relativeNamesAreTheSheetsFolders_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("given");  // what the start gets
    QTest::newRow("bare") << "QWidget { background: url(tile.png); }"
                          << "QWidget { background: url(\"F/tile.png\"); }";
    QTest::newRow("double quotes, blanks") << "a { image: url( \"img/a b.png\" ) }"
                                           << "a { image: url(\"F/img/a b.png\") }";
    QTest::newRow("single quotes") << "a { image: url('x\".png') }"
                                   << "a { image: url('F/x\".png') }";
    QTest::newRow("two") << "a{image:url(a.png)}b{image:url(../b.png)}"
                         << "a{image:url(\"F/a.png\")}b{image:url(\"F/../b.png\")}";
    QTest::newRow("absolute") << "a { image: url(/usr/share/x.png) }"
                              << "a { image: url(/usr/share/x.png) }";
    QTest::newRow("resource") << "a { image: url(:/icons/x.png) }"
                              << "a { image: url(:/icons/x.png) }";
    QTest::newRow("comment") << "/* url(x.png) */ a { }"
                             << "/* url(x.png) */ a { }";
    QTest::newRow("string") << "a { qproperty-text: \"url(x.png)\" }"
                            << "a { qproperty-text: \"url(x.png)\" }";
    QTest::newRow("another function") << "a { image: myurl(x.png) }"
                                      << "a { image: myurl(x.png) }";
    QTest::newRow("never closed") << "a { image: url(x.png"
                                  << "a { image: url(x.png";
  }
  void relativeNamesAreTheSheetsFolders() {
    QFETCH(QString, sheet);
    QFETCH(QString, given);
    // A folder whose name needs quoting in CSS: a blank and quotes.
    const QString folder = root_->path() + "/my \"themes\"";
    QVERIFY(QDir().mkpath(folder));
    Write(folder + "/look.qss", sheet.toUtf8());
    // Relative to the current folder, as a user may give it.
    const QString previous = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(root_->path()));
    Arguments arguments({"tovycalc", "-stylesheet", "my \"themes\"/look.qss"});
    StartOptions start;
    QCOMPARE(HandleCommandLine(arguments.argc, arguments.pointers.data(), start).value_or(-1), -1);
    // Written out: the folder in the quotes the value stands in.
    const QString escaped = given.contains("url('") ? root_->path() + "/my \"themes\"/"
                                                    : root_->path() + "/my \\\"themes\\\"/";
    QCOMPARE(start.style_sheet.value_or("<none>"), QString(given).replace("F/", escaped));
  }

  // What is not taken ends the program with code 2 before Qt starts, argv
  // as it was.
  void aSheetWithoutEndIsRefused() {
    Arguments arguments({"tovycalc", "-stylesheet", "/proc/self/pagemap"});
    StartOptions start;
    QCOMPARE(HandleCommandLine(arguments.argc, arguments.pointers.data(), start).value_or(-1), 2);
    QVERIFY(!start.style_sheet);
    QCOMPARE(arguments.Left(), QStringList({"tovycalc", "-stylesheet", "/proc/self/pagemap"}));
  }

  // Reading within a bound: the whole of what ends within it; too large
  // when more than the limit comes, a file that says it is empty included;
  // too slow when nothing comes in time; failed with the system's error.
  void aReadEndsWithinItsBound_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("error");
    QTest::newRow("empty") << "file 0" << int(ReadEnd::Whole) << 0 << 0;
    QTest::newRow("at the limit") << "file 1000" << int(ReadEnd::Whole) << 1000 << 0;
    QTest::newRow("a byte over") << "file 1001" << int(ReadEnd::TooLarge) << 0 << 0;
    QTest::newRow("a /proc file without end")
        << "/proc/self/pagemap" << int(ReadEnd::TooLarge) << 0 << 0;
    QTest::newRow("nothing comes") << "silent pipe" << int(ReadEnd::TooSlow) << 0 << 0;
    QTest::newRow("not open for reading") << "write only" << int(ReadEnd::Failed) << 0 << EBADF;
  }
  void aReadEndsWithinItsBound() {
    QFETCH(QString, source);
    QFETCH(int, end);
    QFETCH(int, size);
    QFETCH(int, error);
    int fd = -1;
    int writer = -1;
    if (source.startsWith("file ")) {
      Write(root_->path() + "/data", QByteArray(source.mid(5).toInt(), 'x'));
      fd = ::open(QFile::encodeName(root_->path() + "/data").constData(), O_RDONLY | O_CLOEXEC);
    } else if (source == "silent pipe") {
      int ends[2];
      QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
      fd = ends[0];
      writer = ends[1];
    } else if (source == "write only") {
      fd = ::open(QFile::encodeName(root_->path() + "/look.qss").constData(), O_WRONLY | O_CLOEXEC);
    } else {
      fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    }
    QVERIFY(fd >= 0);
    // The pipe's writer is closed after 10 s at the latest, so that a read
    // that waited for its end would return (with all of nothing) rather than
    // hold the test.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread closer([&] {
      std::unique_lock lock(mutex);
      returned.wait_for(lock, 10s, [&] { return done; });
      if (writer >= 0) ::close(writer);
    });
    const BoundedRead read = ReadWithin(fd, 1000, 200ms);
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    returned.notify_one();
    closer.join();
    QCOMPARE(int(read.end), end);
    QCOMPARE(read.bytes, QByteArray(size, 'x'));
    QCOMPARE(read.error, error);
  }

  // Qt's scale factor, from 0.1 to 10: anything else (Qt would start and
  // show no window) is refused with code 1 before Qt starts.
  void theScaleFactorIsCheckedBeforeQtStarts_data() {
    QTest::addColumn<QByteArray>("factor");
    QTest::addColumn<int>("code");  // -1: the windows start
    const int start = -1;
    const int refused = 1;
    for (const char* taken : {"", "1", "0.1", "2.5", "10", " 1.5 "}) {
      QTest::addRow("'%s'", taken) << QByteArray(taken) << start;
    }
    for (const char* wrong : {"0", "0.099", "-1", "10.01", "1e9", "nan", "inf", "big", "1,5"}) {
      QTest::addRow("'%s'", wrong) << QByteArray(wrong) << refused;
    }
  }
  void theScaleFactorIsCheckedBeforeQtStarts() {
    QFETCH(QByteArray, factor);
    QFETCH(int, code);
    qputenv("QT_SCALE_FACTOR", factor);
    Arguments arguments({"tovycalc", "-style", "Fusion"});
    StartOptions start;
    QCOMPARE(HandleCommandLine(arguments.argc, arguments.pointers.data(), start).value_or(-1),
             code);
  }

 private:
  std::unique_ptr<QTemporaryDir> root_;
};

QTEST_APPLESS_MAIN(CommandLineStartTest)
#include "command_line_start_test.moc"
