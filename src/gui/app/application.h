// The application object: starts Qt, runs the event loop with the main
// window, and reports a platform error that ended an event handler.
//
//   DesktopApplication application;
//   application.Initialize(argc, argv);   // Qt's options (-style ...) taken from argv
//   MainWindow window(application, settings, messages);   // becomes the main window
//   return application.Run();
//
// Handlers that can meet a platform error (text that is not a number, a value
// too large for a 6-byte real, a clipboard that refuses) run through Guard:
// the error ends the handler and its message is shown in a message box with
// the application's title, the error icon and OK; the program goes on.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/text/errors.h"

class DesktopApplication {
 public:
  // Creates the Qt application when none exists, with no command-line
  // arguments of the user's, and sets up fonts, locale and beep.
  void Initialize();
  // The same with the program's command line, from which QApplication takes
  // its standard options; `argc` and `argv` must live as long as the program.
  // When no platform can start, prints one line saying why and ends the
  // program with exit code 1, before anything is written: "no display to
  // show the window on (...)" when no display can be reached, else Qt's own
  // reason ("tovycalc: Could not find the Qt platform plugin "bogus" in """).
  // Qt's other messages while it starts are passed on once it stands.
  void Initialize(int& argc, char** argv);

  // Makes `form` the main window unless one is set: Run shows it, and the
  // dialogs centre over it. The main window sets itself once it is made, so
  // that a message while it is being made is centred as no window is.
  void SetMainForm(QWidget* form) {
    if (main_form_.isNull()) main_form_ = form;
  }
  QWidget* MainForm() const { return main_form_; }

  // Gives every widget the look of the style sheet `text`: the text itself,
  // as the command line read it from its file, never the name of a file.
  void SetStyleSheet(const QString& text);

  // Shows the main window and runs the event loop until Terminate. A signal
  // that asks the program to end (SIGTERM, SIGHUP, SIGINT) and that the
  // program was not started to ignore ends the loop as Terminate does, so
  // that what is stopped when the program quits (the help's opener and
  // viewer) is stopped then too; once the loop has ended, the signal is
  // raised again and ends the program as it would have (exit status
  // "killed by SIGTERM"). A signal held by a save in progress
  // (Runtime::SignalHold) comes once the save has ended.
  int Run();
  void Terminate();
  // Whether Terminate has been asked for.
  bool Terminated() const { return terminated_; }

  QString Title() const { return QStringLiteral("Tovycalc"); }

  // The default error report. Tests replace how it is shown. A message too
  // long for the screen is shown as its first and last lines around "…",
  // within the screen's width; the whole of it is the box's detailed text.
  void ShowException(const Runtime::Exception& error);
  using ErrorPresenter = std::function<void(const QString& title, const QString& message)>;
  void SetErrorPresenter(ErrorPresenter presenter) { presenter_ = std::move(presenter); }

  // Runs one event handler; a platform error ends it and goes to ShowException.
  template <class F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const Runtime::Exception& error) {
      ShowException(error);
    }
  }

 private:
  QPointer<QWidget> main_form_;
  bool terminated_ = false;
  ErrorPresenter presenter_;
};

// Registers the pictures and icons compiled into the program.
void InitResources();

// The message of the default report: a full stop is added when the last
// character sorts after "." (a letter or a digit, say), and a NUL is shown
// as "<NUL>" (the text after it kept).
//
//   "Floating point overflow"                    gives "Floating point overflow."
//   "'1.", NUL, "5' is not a valid floating ..." gives "'1.<NUL>5' is not a valid floating ..."
QString ErrorReportText(const QString& message);
