/*
 * Brings the main window to its starting state by way of the abstract FuelWindow. Stored settings
 * flow from Options::Config both into the shared TripFigures and onto the controls, so the
 * configuration has to be read before StartData runs.
 */
#include "calculator/fuel_unit.h"

#include "runtime/number_text.h"
#include "settings/options.h"

namespace FuelUnit {

// Value-initialised, so every figure starts at zero until StartData fills in those that come from
// the settings.
TTripFigures TripFigures{};

void FormCreate(FuelWindow& window) {
  Options::ReadConfig();
  for (Control c : {Control::Edit_1, Control::Edit_2, Control::Edit_3, Control::Edit_4,
                    Control::Edit_5, Control::SavePan, Control::CostPan, Control::Fdata_1,
                    Control::Fdata_2, Control::Fdata_3, Control::Fdata_4, Control::Fdata_5,
                    Control::Fdata_6, Control::Fdata_7, Control::Fdata_8}) {
    window.SetText(c, "0");
  }
  // Has to follow the loop, which would otherwise put "0" over the tank size shown in Fdata_8.
  StartData(window);
}

void StartData(FuelWindow& window) {
  const Options::TConfigRecord& config = Options::Config;
  TripFigures.Tank1Litres = config.TankSize1;
  TripFigures.Tank2Litres = config.TankSize2;
  TripFigures.MinMpg = config.MinMpg;
  TripFigures.MaxMpg = config.MaxMpg;
  TripFigures.PumpPrice = config.PumpPrice;
  window.SetItemIndex(Control::DistaPick, config.DistanceUnit);
  window.SetItemIndex(Control::CostPick1, config.Cost1Mode);
  window.SetItemIndex(Control::CostPick2, config.Cost2Mode);
  window.SetText(Control::Fdata_8,
                 rtl::FloatToStrF(config.TankSize1, rtl::TFloatFormat::ffFixed, 6, 2));
  window.SetText(Control::NamePan, config.VehicleName.Text());
  window.SetText(Control::CrcyPan, config.CurrencyName.Text());
}

}  // namespace FuelUnit
