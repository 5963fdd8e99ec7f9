#include "gui/app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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
  return std::nullopt;
}
