/*
 * Decides whether the program goes on to open its windows or stops with a printed answer and an
 * exit code. HandleCommandLine turns argv into strings, parses them against the help, version and
 * Qt options, and only then asks DisplayAvailable for a screen. That walks the list from
 * CandidatePlatforms and probes an X server or a Wayland socket for the names it knows. LastValue
 * reads the values of Qt's options straight from the argument list, apart from the parser. Nothing
 * here changes argv, so QApplication still finds its options there.
 */
#include "platform/command_line.h"

#include <xcb/xcb.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdio>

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

// The parser has to know which options take a value: without that, "fusion" in "-style fusion"
// would count as a positional argument and end the program with code 2.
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

// The value of the last "-NAME VALUE", "--NAME VALUE" or "-NAME=VALUE".
QString LastValue(const QStringList& arguments, const QString& name) {
  QString value;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString argument = arguments[i];
    // Both spellings are brought to one dash, so "--platform" and "-platform" compare equal below.
    if (argument.startsWith(QLatin1String("--"))) argument.remove(0, 1);
    const QString option = QLatin1Char('-') + name;
    // A name at the very end has no value and is passed over. The increment steps over the value,
    // so a value that looks like an option is not read as one.
    if (argument == option && i + 1 < arguments.size()) {
      value = arguments[++i];
    } else if (argument.startsWith(option + QLatin1Char('='))) {
      // For "-platform=xcb" the option has 9 characters, so the value starts at index 10: "xcb".
      value = argument.mid(option.size() + 1);
    }
  }
  return value;
}

bool XServerAccepts(const QString& display_name) {
  // An empty name would make xcb_connect fall back to DISPLAY itself, so it is refused before the
  // call.
  if (display_name.isEmpty()) return false;
  xcb_connection_t* connection = xcb_connect(display_name.toLocal8Bit().constData(), nullptr);
  // xcb_connect returns a connection object even when it fails. The error has to be asked for, and
  // the object is released with xcb_disconnect in both cases.
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

bool WaylandCompositorThere() {
  // A relative name is looked up under XDG_RUNTIME_DIR: "wayland-1" with /run/user/1000 becomes
  // /run/user/1000/wayland-1. Only the presence of the socket is tested; no connection is made.
  const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  const QString socket = QDir::isAbsolutePath(display)
                             ? display
                             : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
  if (!QFileInfo(socket).exists()) return false;
  // Without Qt's Wayland plugin the next candidate is tried.
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !plugins.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

}  // namespace

QStringList CandidatePlatforms(const QStringList& arguments) {
  QString chosen = LastValue(arguments, QStringLiteral("platform"));
  if (chosen.isEmpty()) chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
  // One value can hold several plugins: "wayland;xcb" gives two candidates in that order. A value
  // of semicolons alone gives an empty list, for which DisplayAvailable answers false.
  if (!chosen.isEmpty()) return chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // The build's default, xcb, preceded by wayland in a Wayland session.
  QStringList order{QStringLiteral("xcb")};
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
      qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland")) {
    // xcb stays second, so an X server can still serve when the Wayland probe fails.
    order.prepend(QStringLiteral("wayland"));
  }
  return order;
}

bool DisplayAvailable(const QStringList& arguments) {
  for (const QString& candidate : CandidatePlatforms(arguments)) {
    // Parameters may follow the plugin's name after a colon; only the part before the first colon
    // is compared.
    const QString plugin = candidate.section(QLatin1Char(':'), 0, 0);
    if (plugin == QLatin1String("xcb")) {
      QString display = LastValue(arguments, QStringLiteral("display"));
      if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
      if (XServerAccepts(display)) return true;
    } else if (plugin.startsWith(QLatin1String("wayland"))) {
      // The prefix test also takes in names such as "wayland-egl".
      if (WaylandCompositorThere()) return true;
    } else {
      return true;  // offscreen, vnc, eglfs, ...: Qt's to judge
    }
  }
  return false;
}

std::optional<int> HandleCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // The parser and LastValue both pass over entry 0 as the program's name, so a list left empty by
  // an argc of 0 is given one.
  if (arguments.isEmpty()) arguments << QString::fromLatin1(kProgramName);

  QCommandLineParser parser;
  // Qt's options are single words after one dash: "-style" is not "-s -t -y ...".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Odrey fuel calculator: the fuel economy and cost of a trip on one or two fuels.\n"
      "Keeps its settings in TovyV300.cfg and finds its help, Tovyhelp.chm, in the\n"
      "current folder."));
  // This also registers --help-all, which is why that option is asked for by name further down.
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  AddQtOptions(parser);

  const QString name = QString::fromLatin1(kProgramName);
  // parse, unlike process, neither prints nor exits, which keeps the wording and the exit codes
  // here. It comes before the help test, so an unknown option beside --help still ends with 2.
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
    // QCoreApplication keeps using the argv it is given, so the array has to outlive the object.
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
    // TOVY_VERSION is joined to its neighbours at compile time and so must be defined as a string
    // literal.
    Print(stdout, name + QStringLiteral(" " TOVY_VERSION "\n"));
    return 0;
  }
  // Tested last, so that help, version and usage errors work without a display.
  if (!DisplayAvailable(arguments)) {
    Print(stderr, name + QStringLiteral(": no display to show the window on (DISPLAY or "
                                        "WAYLAND_DISPLAY unset or not reachable).\n"));
    return 1;
  }
  return std::nullopt;
}
