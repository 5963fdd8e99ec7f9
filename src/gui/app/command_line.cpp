#include "gui/app/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
constexpr off_t kMaxStyleSheetBytes = 1024 * 1024;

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

// Why Qt must not be handed `path` as its style sheet, or an empty text when
// it may: Qt reads the whole file when the application starts, so a FIFO
// would hold the start forever and a device such as /dev/zero would fill the
// memory. Only a regular file is opened, to see that it can be read.
QString StyleSheetFault(const QString& path) {
  const auto unreadable = [] {
    return QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno));
  };
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  if (::stat(name.constData(), &status) != 0) return unreadable();
  if (!S_ISREG(status.st_mode)) return QStringLiteral("is not a regular file");
  if (status.st_size > kMaxStyleSheetBytes) return QStringLiteral("is larger than 1 MiB");
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return unreadable();
  ::close(fd);
  return {};
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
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
  // Each one given, in any of the forms Qt reads (-stylesheet FILE,
  // -stylesheet=FILE, --stylesheet ...), before QApplication reads the last.
  for (const QString& path : parser.values(QStringLiteral("stylesheet"))) {
    const QString fault = StyleSheetFault(path);
    if (!fault.isEmpty()) {
      Print(stderr, name + QStringLiteral(": The style sheet '%1' %2.\n").arg(path, fault));
      return 2;
    }
  }
  return std::nullopt;
}
