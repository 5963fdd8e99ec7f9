// Tovycalc: fuel economy and trip cost for a vehicle with one or two fuels.
#include "calculator/fuel_form.h"
#include "dialogs/mess_form.h"
#include "platform/application.h"
#include "settings/opto_form.h"

int main() {
  Application.Initialize();
  InstallMessForm();
  Application.CreateForm(FuelForm);
  Application.CreateForm(OptoForm);
  Application.CreateForm(MessForm);
  return Application.Run();
}
