// The program's command line, read before any window or file is touched.
//
// The program takes no arguments of its own beyond --help and --version; Qt's
// standard options (-style NAME, -platform NAME, -display NAME, -reverse, ...)
// are accepted and left in argv for QApplication.
//
//   if (auto code = HandleCommandLine(argc, argv)) return *code;
//   // nothing asked to stop: start the windows
//
// Outcomes:
//   tovycalc --help        usage on stdout, 0
//   tovycalc --version     "tovycalc 3.0.0" on stdout, 0
//   tovycalc --frobnicate  "tovycalc: Unknown option 'frobnicate'." and a
//                          hint to --help on stderr, 2
//   tovycalc -stylesheet /dev/zero
//                          "tovycalc: The style sheet '/dev/zero' is not a
//                          regular file." on stderr, 2: Qt reads the style
//                          sheet whole as it starts, so only a regular file
//                          of at most 1 MiB is handed to it (a missing or
//                          unreadable one is refused too)
//   (no display, or a Qt that cannot start for another reason, such as
//   -platform bogus: Application.Initialize says which in one line, exit 1)
//   tovycalc -style fusion nullopt: start
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The exit code when the program is to stop before starting, after printing
// what it has to say; nullopt when the windows are to start.
std::optional<int> HandleCommandLine(int argc, char** argv);
