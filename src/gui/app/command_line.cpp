#include "gui/app/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr const char* kProgramName = "tovycalc";

// Qt's standard options, which QGuiApplication and QApplication take out of
// argv themselves: accepted here, hidden from --help's list.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "display",
    "session",
    "style",
    "stylesheet",
    "name",
    "qmljsdebugger",
};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                    "dograb",  "testability", "sync"};

// The largest style sheet handed to Qt; real ones are a few kilobytes.
constexpr qsizetype kMaxStyleSheetBytes = 1024 * 1024;

void AddQtOptions(QCommandLineParser& parser) {
  for (const char* name : kQtOptionsWithValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

// --help-all: every Qt option this parser lets through.
QString QtOptionsText() {
  QString text = QStringLiteral("\nQt options:\n");
  for (const char* name : kQtOptionsWithValue) {
    text += QStringLiteral("  -%1 VALUE\n").arg(QString::fromLatin1(name));
  }
  for (const char* name : kQtFlags)
    text += QStringLiteral("  -%1\n").arg(QString::fromLatin1(name));
  return text;
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// A style sheet as read here: its text, or why it is refused.
struct StyleSheet {
  QString text;
  QString fault;  // empty when `text` was read
};

// Whether `c` may stand in a CSS name, so that "myurl(" is not "url(".
bool NameCharacter(QChar c) {
  return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Where the CSS string whose opening quote is at `start` of `text` ends:
// just past its closing quote, or -1 when it never closes.
qsizetype StringEnd(const QString& text, qsizetype start) {
  const QChar quote = text[start];
  for (qsizetype i = start + 1; i < text.size(); i += text[i] == u'\\' ? 2 : 1) {
    if (text[i] == quote) return i + 1;
  }
  return -1;
}

// `text` with the relative file names in its url(...) values made relative
// to `folder` (which ends in "/"), as Qt makes them when it reads a style
// sheet file itself: a sheet in ~/themes that says url(arrow.png) means
// ~/themes/arrow.png wherever the program runs. A name that is absolute in
// Qt's eyes ("/...", or a resource's ":/..."), comments, strings and other
// functions are left as they are.
//
//   ResolveRelativeUrls("a { image: url(x.png) }", "/t/")
//     gives "a { image: url(\"/t/x.png\") }"
QString ResolveRelativeUrls(const QString& text, const QString& folder) {
  QString result;
  qsizetype i = 0;
  while (i < text.size()) {
    const QStringView rest = QStringView(text).sliced(i);
    if (rest.startsWith(u"/*")) {
      const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype end = close < 0 ? text.size() : close + 2;
      result += QStringView(text).sliced(i, end - i);
      i = end;
      continue;
    }
    if (text[i] == u'"' || text[i] == u'\'') {
      const qsizetype end = StringEnd(text, i);
      const qsizetype stop = end < 0 ? text.size() : end;
      result += QStringView(text).sliced(i, stop - i);
      i = stop;
      continue;
    }
    if (!rest.startsWith(u"url(") || (i > 0 && NameCharacter(text[i - 1]))) {
      result += text[i++];
      continue;
    }
    // The value: a string, or what stands before ")" without the blanks
    // round it; then ")" after any blanks.
    qsizetype start = i + 4;
    while (start < text.size() && text[start].isSpace()) ++start;
    const bool quoted = start < text.size() && (text[start] == u'"' || text[start] == u'\'');
    qsizetype end = quoted ? StringEnd(text, start) : text.indexOf(u')', start);
    QString value;
    if (end >= 0) {
      value = quoted ? text.sliced(start + 1, end - start - 2)
                     : text.sliced(start, end - start).trimmed();
    }
    qsizetype close = end;
    while (close >= 0 && close < text.size() && text[close].isSpace()) ++close;
    QString name = value;
    name.remove(u'\\');
    const QChar quote = quoted ? text[start] : QChar(u'"');
    const bool resolved = end >= 0 && close < text.size() && text[close] == u')' &&
                          !name.isEmpty() && QFileInfo(name).isRelative() &&
                          (quoted || !value.contains(u'"'));
    if (!resolved) {
      result += text[i++];
      continue;
    }
    QString prefix = folder;
    prefix.replace(u'\\', QStringLiteral("\\\\")).replace(quote, QStringLiteral("\\") + quote);
    result += QStringLiteral("url(") + quote + prefix + value + quote + u')';
    i = close + 1;
  }
  return result;
}

// Qt itself would read the whole file as the application starts: a FIFO
// would hold the start forever, and /dev/zero or a /proc file (which says it
// is empty and gives without end) would fill the memory. So the program
// reads it, only when it is a regular file, without blocking on the open,
// and only as far as kMaxStyleSheetBytes and kStyleSheetReadTime go.
StyleSheet ReadStyleSheet(const QString& path) {
  const auto unreadable = [](int error) {
    return StyleSheet{
        {}, QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(error))};
  };
  const StyleSheet not_regular{{}, QStringLiteral("is not a regular file")};
  const StyleSheet too_large{{}, QStringLiteral("is larger than 1 MiB")};
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  if (::stat(name.constData(), &status) != 0) return unreadable(errno);
  if (!S_ISREG(status.st_mode)) return not_regular;
  if (status.st_size > kMaxStyleSheetBytes) return too_large;
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  // Looked at again through what was opened, in case it was swapped.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return not_regular;
  }
  const BoundedRead read = ReadWithin(fd, kMaxStyleSheetBytes, kStyleSheetReadTime);
  switch (read.end) {
    case ReadEnd::Whole: {
      // As Qt reads a text file: UTF-8, or what a byte order mark says.
      QStringDecoder decode(
          QStringConverter::encodingForData(read.bytes).value_or(QStringConverter::Utf8));
      const QString text = decode(read.bytes);
      return {ResolveRelativeUrls(text, QFileInfo(path).absolutePath() + u'/'), {}};
    }
    case ReadEnd::TooLarge:
      return too_large;
    case ReadEnd::TooSlow:
      return {
          {},
          QStringLiteral("could not be read within %1 seconds").arg(kStyleSheetReadTime.count())};
    case ReadEnd::Failed:
      break;
  }
  return unreadable(read.error);
}

// Takes every style sheet option, in each form Qt reads (-stylesheet FILE,
// -stylesheet=FILE, --stylesheet ...), out of argv with its value, so that
// Qt never opens the file itself.
void DropStyleSheetOptions(int& argc, char** argv) {
  int kept = argc > 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool option = argument.starts_with('-');
    const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : option ? 1 : 0);
    if (option && name == "stylesheet") {
      ++i;  // and its value
      continue;
    }
    if (option && name.starts_with("stylesheet=")) continue;
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
}

// The window's scale (Qt's QT_SCALE_FACTOR) is taken from 0.1 to 10. Qt
// takes any positive number, and for one such as 1e9 or 1e-9 shows no window
// at all and says nothing (at 0.05 the main window is 26 by 18 pixels).
// Below a tenth the program's 11-pixel text is under a pixel high, which
// nobody can read; at ten times the 516-pixel main window is 5160 pixels
// wide, two thirds of the widest screens sold (7680), which ask for a scale
// of 3 or 4.
constexpr double kMinScaleFactor = 0.1;
constexpr double kMaxScaleFactor = 10;

// Why the QT_SCALE_FACTOR set cannot be used, or an empty text when it can
// (or none is set: an empty one is Qt's default too).
QString ScaleFactorFault() {
  const QString value = qEnvironmentVariable("QT_SCALE_FACTOR");
  if (value.isEmpty()) return {};
  bool number = false;
  const double factor = value.toDouble(&number);
  // Written so that NaN fails it.
  if (number && factor >= kMinScaleFactor && factor <= kMaxScaleFactor) return {};
  // In one pass: a "%2" in the value stays as it is.
  return QStringLiteral("QT_SCALE_FACTOR '%1' is not a number from %2 to %3")
      .arg(value.simplified(), QString::number(kMinScaleFactor), QString::number(kMaxScaleFactor));
}

}  // namespace

std::optional<int> HandleCommandLine(int& argc, char** argv, StartOptions& start) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (arguments.isEmpty()) arguments << QString::fromLatin1(kProgramName);

  QCommandLineParser parser;
  // Qt's options are single words after one dash: "-style" is not "-s -t -y ...".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Odrey fuel calculator: the fuel economy and cost of a trip on one or two fuels.\n"
      "Keeps its settings in TovyV300.cfg and finds its help, Tovyhelp.chm, in the\n"
      "current folder."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption history(
      QStringLiteral("history"),
      QStringLiteral("Shows the trip history window too (the trips logged with\n"
                     "Ctrl+L, kept in TovyTrips.db in the current folder)."));
  parser.addOption(history);
  AddQtOptions(parser);

  const QString name = QString::fromLatin1(kProgramName);
  if (!parser.parse(arguments)) {
    Print(stderr, name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') +
                      QStringLiteral("Try '%1 --help' for more information.\n").arg(name));
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    Print(stderr, name +
                      QStringLiteral(": Unexpected argument '%1'.\n")
                          .arg(parser.positionalArguments().constFirst()) +
                      QStringLiteral("Try '%1 --help' for more information.\n").arg(name));
    return 2;
  }
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // The usage line takes the program's name from an application object:
    // a core one, which needs no display.
    static char core_name[] = "tovycalc";
    static char* core_argv[] = {core_name, nullptr};
    int core_argc = 1;
    QCoreApplication core(core_argc, core_argv);
    QString text =
        parser.helpText() + QStringLiteral(
                                "\nQt's standard options are accepted too, for example "
                                "-style NAME,\n-platform NAME, -display NAME and -reverse.\n");
    if (parser.isSet(QStringLiteral("help-all"))) text += QtOptionsText();
    Print(stdout, text);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, name + QStringLiteral(" " TOVY_VERSION "\n"));
    return 0;
  }
  // Qt would start with it and show nothing: an environment the program
  // cannot run in, like a display it cannot reach.
  if (const QString fault = ScaleFactorFault(); !fault.isEmpty()) {
    Print(stderr, name + QStringLiteral(": ") + fault + QStringLiteral(".\n"));
    return 1;
  }
  // Each one given, in any of the forms Qt reads; Qt would have taken the
  // last.
  for (const QString& path : parser.values(QStringLiteral("stylesheet"))) {
    const StyleSheet sheet = ReadStyleSheet(path);
    if (!sheet.fault.isEmpty()) {
      Print(stderr, name + QStringLiteral(": The style sheet '%1' %2.\n").arg(path, sheet.fault));
      return 2;
    }
    start.style_sheet = sheet.text;
  }
  start.show_history = parser.isSet(history);
  DropStyleSheetOptions(argc, argv);
  return std::nullopt;
}

BoundedRead ReadWithin(int fd, qsizetype limit, std::chrono::milliseconds time) {
  std::promise<BoundedRead> promise;
  std::future<BoundedRead> result = promise.get_future();
  // Detached: a read that never ends must not hold the caller, which goes on
  // to end the program.
  std::thread([fd, limit, promise = std::move(promise)]() mutable {
    BoundedRead read;
    // Whole chunks, also past the limit: some /proc files (pagemap) take
    // only reads of whole records, and refuse a last byte alone.
    char chunk[64 * 1024];
    while (true) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read.end = ReadEnd::Failed;
        read.error = errno;
        break;
      }
      if (got == 0) break;
      read.bytes.append(chunk, got);
      if (read.bytes.size() > limit) {
        read.end = ReadEnd::TooLarge;
        break;
      }
    }
    ::close(fd);
    if (read.end != ReadEnd::Whole) read.bytes.clear();
    promise.set_value(std::move(read));
  }).detach();
  if (result.wait_for(time) != std::future_status::ready) return {ReadEnd::TooSlow, {}, 0};
  return result.get();
}
