// The program's command line, read before any window or file is touched.
//
// The program takes no arguments of its own beyond --help and --version; Qt's
// standard options (-style NAME, -platform NAME, -display NAME, -reverse, ...)
// are accepted and left in argv for QApplication.
//
//   if (auto code = HandleCommandLine(argc, argv)) return *code;
//   // a display is there and nothing asked to stop: start the windows
//
// Outcomes:
//   tovycalc --help        usage on stdout, 0
//   tovycalc --version     "tovycalc 3.0.0" on stdout, 0
//   tovycalc --frobnicate  "tovycalc: Unknown option 'frobnicate'." and a
//                          hint to --help on stderr, 2
//   tovycalc (no display)  one line on stderr saying so, 1
//   tovycalc -style fusion nullopt: start
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The exit code when the program is to stop before starting, after printing
// what it has to say; nullopt when the windows are to start.
std::optional<int> HandleCommandLine(int argc, char** argv);

// The platform plugins QGuiApplication will try, in order: "-platform NAME"
// (the last one given), else QT_QPA_PLATFORM, else the build's default
// preceded by wayland and xcb when their sessions are announced.
//
//   CandidatePlatforms({"tovycalc", "-platform", "offscreen"}) == {"offscreen"}
//   CandidatePlatforms({"tovycalc"})   // DISPLAY=:0 set, nothing else: {"xcb"}
QStringList CandidatePlatforms(const QStringList& arguments);

// Whether one of the candidate platforms can start: xcb needs an X server that
// accepts a connection ("-display NAME" or DISPLAY), wayland a compositor's
// socket; any other plugin (offscreen, vnc, ...) is left to Qt.
bool DisplayAvailable(const QStringList& arguments);
