#include "core/trip/trip_model.h"

#include "core/desktop/clipboard.h"
#include "core/text/number_text.h"
#include "core/trip/trip_calculation.h"

namespace Trip {

void TripModel::Initialise(MainWindowView& window) {
  settings_.Read();
  for (Control c :
       {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
        Control::Fuel2LitresBox, Control::Fuel2CostBox, Control::SavingPanel,
        Control::TotalCostPanel, Control::MilesPerGallonPanel, Control::MilesPerLitrePanel,
        Control::KmPerLitrePanel, Control::CostPer100MilesPanel, Control::CostPer100KmPanel,
        Control::MilesPerTankPanel, Control::KmPerTankPanel, Control::TankLitresPanel}) {
    window.SetText(c, "0");
  }
  ShowSettings(window);
}

void TripModel::ShowSettings(MainWindowView& window) {
  const Settings::SettingsRecord& settings = settings_.Record();
  figures_.Tank1Litres = settings.TankSize1;
  figures_.Tank2Litres = settings.TankSize2;
  figures_.MinMpg = settings.MinMpg;
  figures_.MaxMpg = settings.MaxMpg;
  figures_.PumpPrice = settings.PumpPrice;
  window.SetItemIndex(Control::DistanceUnitList, settings.DistanceUnit);
  window.SetItemIndex(Control::Fuel1CostModeList, settings.Cost1Mode);
  window.SetItemIndex(Control::Fuel2CostModeList, settings.Cost2Mode);
  window.SetText(Control::TankLitresPanel,
                 runtime::FloatToStrF(settings.TankSize1, runtime::FloatFormat::ffFixed, 6, 2));
  window.SetText(Control::VehicleNamePanel, settings.VehicleName.Text());
  window.SetText(Control::CurrencyPanel, settings.CurrencyName.Text());
}

bool TripModel::ApplyClicked(MainWindowView& window) {
  return ApplyTrip(figures_, settings_.Record(), messages_, window);
}

void TripModel::ClipClicked(MainWindowView& window, const runtime::Date& today) {
  if (window.Text(Control::MilesPerGallonPanel) == "0") {
    messages_.ShowInfo("Nothing to COPY - Apply first.", UserMessages::InfoLine::ValidDataRequired);
    window.SetFocus(Control::DistanceBox);
    return;
  }
  if (IsNearZero(figures_.Fuel2Litres)) {
    BuildOneFuelReport(figures_, window, today, report_);
  } else {
    BuildTwoFuelReport(figures_, window, today, report_);
  }
  // What the clipboard takes ends at the first NUL, as a C string would.
  runtime::ClipboardSetText(std::string_view(report_.text.c_str()));
  messages_.ShowInfo("Results copied to clipboard.", UserMessages::InfoLine::Ok);
  window.SetFocus(Control::DistanceBox);
}

}  // namespace Trip
