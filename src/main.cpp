// Tovycalc: fuel economy and trip cost for a vehicle with one or two fuels.
#include <QTimer>

#include "core/messages/messages.h"
#include "core/process/process_setup.h"
#include "core/settings/settings_file.h"
#include "gui/app/application.h"
#include "gui/app/command_line.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"

int main(int argc, char** argv) {
  // Standard descriptors open (on /dev/null where a launcher closed them) and
  // a file too large a write error, before anything can open or write.
  Runtime::PrepareProcess();
  // --help, --version and a wrong option end here, and a Qt that cannot
  // start (no display, say) in Initialize, before any window exists or any
  // file is touched.
  StartOptions start;
  if (const auto exit_code = HandleCommandLine(argc, argv, start)) return *exit_code;
  DesktopApplication application;
  application.Initialize(argc, argv);
  if (start.style_sheet) application.SetStyleSheet(*start.style_sheet);
  // The message and settings dialogs are made when first shown: nothing at
  // start waits for them.
  MessageDialogOnDemand message_dialog(application);
  UserMessages::Messages messages(&message_dialog);
  Settings::SettingsStore settings;
  MainWindow main_window(application, settings, messages);
  // --history: the history window comes once the main window is shown, and
  // above it.
  if (start.show_history) {
    QTimer::singleShot(0, &main_window, [&main_window] { main_window.ShowHistory(); });
  }
  // A signal to end the program (SIGTERM, SIGHUP, Ctrl+C) ends the event
  // loop as Exit does, and with it the help's opener and viewer; Run then
  // ends the program as the signal would have.
  return application.Run();
}
