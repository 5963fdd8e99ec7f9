// The program's command line, read before any window or file is touched.
//
// The program takes no arguments of its own beyond --help and --version; Qt's
// standard options (-style NAME, -platform NAME, -display NAME, -reverse, ...)
// are accepted and left in argv for QApplication; -stylesheet FILE is read
// here instead (see below).
//
//   StartOptions start;
//   if (auto code = HandleCommandLine(argc, argv, start)) return *code;
//   // nothing asked to stop: start the windows with argv and `start`
//
// Outcomes:
//   tovycalc --help        usage on stdout, 0
//   tovycalc --version     "tovycalc 3.0.0" on stdout, 0
//   tovycalc --frobnicate  "tovycalc: Unknown option 'frobnicate'." and a
//                          hint to --help on stderr, 2
//   tovycalc -stylesheet /dev/zero
//                          "tovycalc: The style sheet '/dev/zero' is not a
//                          regular file." on stderr, 2. The program reads
//                          the style sheet itself and hands Qt its text, so
//                          that Qt never reads the file: only a regular file
//                          whose reading ends within 1 MiB and
//                          kStyleSheetReadTime is taken (a /proc file that
//                          says it is empty and gives without end is "larger
//                          than 1 MiB"; a missing or unreadable one is
//                          refused too)
//   QT_SCALE_FACTOR=1e9 tovycalc
//                          "tovycalc: QT_SCALE_FACTOR '1e9' is not a number
//                          from 0.1 to 10." on stderr, 1: Qt would start
//                          and show no window at all
//   (no display, or a Qt that cannot start for another reason, such as
//   -platform bogus: Application.Initialize says which in one line, exit 1)
//   tovycalc -style fusion nullopt: start
//   tovycalc --history     nullopt: start, with start.show_history
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// What the command line hands on to the start of the windows.
struct StartOptions {
  // The text of the style sheet that -stylesheet FILE named (the last one,
  // when it is given more than once), for QApplication::setStyleSheet:
  // HandleCommandLine has taken the option out of argv.
  std::optional<QString> style_sheet;
  // --history: the trip history window is shown as well as the main window.
  bool show_history = false;
};

// The exit code when the program is to stop before starting, after printing
// what it has to say; nullopt when the windows are to start. Then `argv`
// holds the options Qt is to see (its first `argc` entries, followed by a
// null pointer) and `start` what else the command line asked for.
//
//   tovycalc -style Fusion -stylesheet look.qss -reverse
//     leaves argv "tovycalc -style Fusion -reverse" and look.qss's text in
//     start.style_sheet
std::optional<int> HandleCommandLine(int& argc, char** argv, StartOptions& start);

// The longest a style sheet may take to read: a local file of 1 MiB is read
// in milliseconds, a disk that first spins up takes a few seconds, and a
// file whose reading never ends (a FUSE or /proc file that waits for data)
// must not hold the start for good.
inline constexpr std::chrono::seconds kStyleSheetReadTime{10};

// How a read by ReadWithin ended.
enum class ReadEnd {
  Whole,     // the file's end was reached: `bytes` holds all of it
  TooLarge,  // more than the limit came
  TooSlow,   // the time ran out first
  Failed,    // read failed with `error` (an errno value)
};
struct BoundedRead {
  ReadEnd end = ReadEnd::Whole;
  QByteArray bytes;
  int error = 0;
};

// Reads the open file `fd` to its end on a thread of its own and waits for
// that at most `time`; stops once more than `limit` bytes have come (having
// read at most 64 KiB past it). Takes `fd` over: it is closed once the
// read has ended, which for TooSlow may be never (the thread is left to
// block; the program is ending). `bytes` is set only for Whole.
//
//   ReadWithin(open("/proc/self/pagemap"), 1 << 20, 10s)   gives TooLarge
//   ReadWithin(read end of a pipe nobody writes, 1 << 20, 1s)   gives TooSlow after 1 s
BoundedRead ReadWithin(int fd, qsizetype limit, std::chrono::milliseconds time);
