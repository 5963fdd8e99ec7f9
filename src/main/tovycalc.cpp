// Tovycalc: fuel economy and trip cost for a vehicle with one or two fuels.
#include "calculator/fuel_form.h"
#include "dialogs/mess_form.h"
#include "platform/application.h"
#include "settings/opto_form.h"

int main() {
  Application.Initialize();
  InstallMessForm();
  Application.CreateForm(FuelForm);
  // The settings and message dialogs are made when first shown
  // (EnsureOptoForm, EnsureMessForm): nothing at start waits for them.
  return Application.Run();
}
