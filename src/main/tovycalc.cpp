// Tovycalc: fuel economy and trip cost for a vehicle with one or two fuels.
#include "calculator/fuel_form.h"
#include "dialogs/mess_form.h"
#include "platform/application.h"
#include "platform/command_line.h"
#include "settings/opto_form.h"

int main(int argc, char** argv) {
  // --help, --version and a wrong option end here, and no display in
  // Initialize, before any window exists or any file is touched.
  if (const auto exit_code = HandleCommandLine(argc, argv)) return *exit_code;
  Application.Initialize(argc, argv);
  InstallMessForm();
  Application.CreateForm(FuelForm);
  // The settings and message dialogs are made when first shown
  // (EnsureOptoForm, EnsureMessForm): nothing at start waits for them.
  return Application.Run();
}
