// The program's objects as main() builds them, for window tests offscreen:
// the application, the message dialog made on demand, the messages, the
// settings store and the main window, in the current folder (a TempFolder).
//
//   ProgramUnderTest program;
//   MainWindow& window = program.StartMainWindow();   // reads or writes TovyV300.cfg
//   program.SettingsDialog().ShowModal();
#pragma once

#include <memory>

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "gui/app/application.h"
#include "gui/windows/main_window.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/settings_dialog.h"

namespace TestingSupport {

struct ProgramUnderTest {
  DesktopApplication application;
  MessageDialogOnDemand message_dialog{application};
  UserMessages::Messages messages{&message_dialog};
  Settings::SettingsStore settings;
  std::unique_ptr<::MainWindow> main_window;

  // Makes the main window (which reads the settings file) unless made.
  ::MainWindow& StartMainWindow() {
    if (!main_window) main_window = std::make_unique<::MainWindow>(application, settings, messages);
    return *main_window;
  }
  // The main window's settings dialog, made now when it was not yet.
  ::SettingsDialog& SettingsDialog() { return StartMainWindow().EnsureSettingsDialog(); }
  // The message dialog, made now when it was not yet.
  ::MessageDialog& MessageDialog() { return message_dialog.Dialog(); }
};

}  // namespace TestingSupport
