// The application object: creates the windows, runs the event loop, and
// reports a platform error that ended an event handler.
//
//   Application.Initialize(argc, argv);   // Qt's options (-style ...) taken from argv
//   Application.CreateForm(TheMainWindow);     // the first form is the main window
//   Application.Run();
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

  // Creates a form of type T into `reference` unless it already exists (a
  // dialog may have been made ready early because a message was needed while
  // the main window was being created). The first form becomes the main window.
  template <class T>
  void CreateForm(T*& reference) {
    if (reference == nullptr) reference = new T();
    if (main_form_.isNull()) main_form_ = reference;
  }

  QWidget* MainForm() const { return main_form_; }

  // Shows the main window and runs the event loop until Terminate.
  int Run();
  void Terminate();
  // Whether Terminate has been asked for.
  bool Terminated() const { return terminated_; }

  QString Title() const { return QStringLiteral("Tovycalc"); }

  // The default error report. Tests replace how it is shown.
  void ShowException(const runtime::Exception& error);
  using ErrorPresenter = std::function<void(const QString& title, const QString& message)>;
  void SetErrorPresenter(ErrorPresenter presenter) { presenter_ = std::move(presenter); }

  // Runs one event handler; a platform error ends it and goes to ShowException.
  template <class F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const runtime::Exception& error) {
      ShowException(error);
    }
  }

 private:
  QPointer<QWidget> main_form_;
  bool terminated_ = false;
  ErrorPresenter presenter_;
};

extern DesktopApplication Application;

// Registers the pictures and icons compiled into the program.
void InitResources();

// The message of the default report: a full stop is added when the last
// character sorts after "." (a letter or a digit, say), and a NUL is shown
// as "<NUL>" (the text after it kept).
//
//   "Floating point overflow"                    gives "Floating point overflow."
//   "'1.", NUL, "5' is not a valid floating ..." gives "'1.<NUL>5' is not a valid floating ..."
QString ErrorReportText(const QString& message);
