#include "core/trip/trip_calculation.h"

#include "core/messages/messages.h"
#include "core/entry/numeric_key_filter.h"
#include "core/text/number_text.h"
#include "core/settings/settings_file.h"

namespace FuelUnit {

TTripFigures TripFigures{};

void FormCreate(FuelWindow& window) {
  Options::ReadConfig();
  for (Control c :
       {Control::Edit_1, Control::Edit_2, Control::Edit_3, Control::Edit_4, Control::Edit_5,
        Control::SavePan, Control::CostPan, Control::Fdata_1, Control::Fdata_2, Control::Fdata_3,
        Control::Fdata_4, Control::Fdata_5, Control::Fdata_6, Control::Fdata_7, Control::Fdata_8}) {
    window.SetText(c, "0");
  }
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

namespace FuelUnit {

namespace {

using rtl::Extended;
using rtl::Real48;

// Constants of the calculation, held as the figures were first worked out.
constexpr Extended kNearZero = 0.05L;
constexpr Extended kKilometresToMiles = 0.62137119L;
constexpr Extended kMilesToKilometres = 1.609344L;
constexpr Extended kPerMileToPerKilometre = 0.6213711922373339696L;
constexpr Extended kHundred = 100.0L;
constexpr Extended kTankFallback = 55.0L;
const Real48 kLitresPerUkGallon(4.546092L);
const Real48 kLitresPerUsGallon(3.785411784L);
const Real48 kMainWindowLimit(99999.99L);

std::string Shown(Real48 value, int precision, int digits) {
  return rtl::FloatToStrF(value, rtl::TFloatFormat::ffNumber, precision, digits);
}

void Show(FuelWindow& window, Control panel, Real48 value, int precision, int digits) {
  window.SetText(panel, Shown(value, precision, digits));
}

// The input checks, in order: the first that fails is shown and ends Apply.
bool InputsPass(FuelWindow& window) {
  const TTripFigures& t = TripFigures;
  struct Check {
    bool fails;
    const char* message;
    Control focus;
  };
  const Check checks[] = {
      {IsNearZero(t.TripMiles), "No - Trip Distance - Entered.", Control::Edit_1},
      {IsNearZero(t.TotalLitres), "No - Fuel Used - Entered.", Control::Edit_2},
      {IsNearZero(t.Fuel1Litres) && !IsNearZero(t.Fuel1Cost), "Zero - Fuel 1 Used - is not valid.",
       Control::Edit_2},
      {IsNearZero(t.Fuel2Litres) && !IsNearZero(t.Fuel2Cost), "Zero - Fuel 2 Used - is not valid.",
       Control::Edit_4},
  };
  for (const Check& check : checks) {
    if (check.fails) {
      ShowMess::ShowInfoMessage(check.message, 0);
      window.SetFocus(check.focus);
      return false;
    }
  }
  return true;
}

// The saving that fuel 2 brought; unchanged when fuel 2 was not used.
void WorkOutSaving(FuelWindow& window) {
  TTripFigures& t = TripFigures;
  const bool fuel1_used = !IsNearZero(t.Fuel1Litres);
  const bool fuel2_used = !IsNearZero(t.Fuel2Litres);
  if (!fuel2_used) return;
  if (fuel1_used) {
    t.CostSaving = Real48(t.Fuel1Cost * t.Fuel2Litres / t.Fuel1Litres - t.Fuel2Cost);
  } else {
    t.CostSaving = Real48(t.PumpPrice * t.Fuel2Litres - t.Fuel2Cost);
  }
  Show(window, Control::SavePan, t.CostSaving, 6, 2);
}

// The distance the tanks allow, and the tank litres it was worked out from.
void WorkOutRange(FuelWindow& window) {
  TTripFigures& t = TripFigures;
  Real48 tank_shown;
  if (IsNearZero(t.Tank2Litres)) {
    const Real48 used = IsNearZero(t.Fuel2Litres) ? t.Fuel1Litres : t.TotalLitres;
    t.MaxMilesPerTank = Real48(t.TripMiles * t.Tank1Litres / used);
    tank_shown = t.Tank1Litres;
  } else {
    // Three tests, each by itself; a later one that holds overwrites.
    if (IsNearZero(t.Fuel1Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * t.Tank2Litres / t.Fuel2Litres);
      tank_shown = t.Tank2Litres;
    }
    if (IsNearZero(t.Fuel2Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * t.Tank1Litres / t.Fuel1Litres);
      tank_shown = t.Tank1Litres;
    }
    if (!IsNearZero(t.Fuel1Litres) && !IsNearZero(t.Fuel2Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * t.TankTotalLitres / t.TotalLitres);
      tank_shown = t.TankTotalLitres;
    }
  }
  Show(window, Control::Fdata_8, tank_shown, 6, 2);
  Show(window, Control::Fdata_6, t.MaxMilesPerTank, 8, 0);
  t.MaxKmPerTank = Real48(t.MaxMilesPerTank * kMilesToKilometres);
  Show(window, Control::Fdata_7, t.MaxKmPerTank, 8, 0);
}

void WorkOutEconomy(FuelWindow& window) {
  TTripFigures& t = TripFigures;
  const Real48 litres_per_gallon =
      Options::Config.GallonKind == 0 ? kLitresPerUkGallon : kLitresPerUsGallon;
  t.MilesPerLitre = Real48(t.TripMiles / t.TotalLitres);
  t.MilesPerGallon = Real48(t.MilesPerLitre * litres_per_gallon);
  t.KmPerLitre = Real48(t.MilesPerLitre * kMilesToKilometres);
  t.CostPer100Miles = Real48(t.TotalCost * kHundred / t.TripMiles);
  t.CostPer100Km = Real48(t.CostPer100Miles * kPerMileToPerKilometre);
  Show(window, Control::Fdata_1, t.MilesPerGallon, 8, 2);
  Show(window, Control::Fdata_2, t.MilesPerLitre, 8, 2);
  Show(window, Control::Fdata_3, t.KmPerLitre, 8, 2);
  Show(window, Control::Fdata_4, t.CostPer100Miles, 8, 2);
  Show(window, Control::Fdata_5, t.CostPer100Km, 8, 2);
}

void WarnOutsideRanges(FuelWindow& window) {
  const TTripFigures& t = TripFigures;
  if (t.MilesPerGallon > t.MaxMpg)
    ShowMess::ShowInfoMessage("Fuel MPG is above Expected Range.", 3);
  if (t.MilesPerGallon < t.MinMpg)
    ShowMess::ShowInfoMessage("Fuel MPG is below Expected Range.", 3);
  window.SetFocus(Control::Edit_1);
  const Extended cost_per_litre = t.TotalCost / static_cast<Extended>(t.TotalLitres);
  if (cost_per_litre > Options::Config.MaxCost) {
    ShowMess::ShowInfoMessage("Fuel Cost is above Expected Range.", 3);
  }
  if (cost_per_litre < Options::Config.MinCost) {
    ShowMess::ShowInfoMessage("Fuel Cost is below Expected Range.", 3);
  }
  window.SetFocus(Control::Edit_1);
}

}  // namespace

bool IsNearZero(Real48 value) {
  const Extended v = value;
  return v > -kNearZero && v < kNearZero;
}

void CalcBtnClick(FuelWindow& window) {
  TTripFigures& t = TripFigures;
  constexpr Control kBoxes[] = {Control::Edit_1, Control::Edit_2, Control::Edit_3, Control::Edit_4,
                                Control::Edit_5};
  for (Control box : kBoxes) {
    if (window.Text(box).empty()) window.SetText(box, "0");
  }
  Real48* const members[] = {&t.TripMiles, &t.Fuel1Litres, &t.Fuel1Cost, &t.Fuel2Litres,
                             &t.Fuel2Cost};
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
    *members[i] = Real48(rtl::StrToFloat(window.Text(kBoxes[i])));
  }

  t.TankTotalLitres = Real48(t.Tank1Litres + t.Tank2Litres);
  t.TotalLitres = Real48(t.Fuel1Litres + t.Fuel2Litres);
  if (IsNearZero(t.TankTotalLitres)) t.TankTotalLitres = Real48(kTankFallback);

  if (!InputsPass(window)) return;

  if (window.ItemIndex(Control::DistaPick) > 0) {
    t.TripMiles = Real48(t.TripMiles * kKilometresToMiles);
  }
  if (window.ItemIndex(Control::CostPick1) > 0) {
    t.Fuel1Cost = Real48(t.Fuel1Cost * t.Fuel1Litres);
  }
  if (window.ItemIndex(Control::CostPick2) > 0) {
    t.Fuel2Cost = Real48(t.Fuel2Cost * t.Fuel2Litres);
  }
  t.TotalCost = Real48(t.Fuel1Cost + t.Fuel2Cost);
  Show(window, Control::CostPan, t.TotalCost, 8, 2);

  WorkOutSaving(window);
  WorkOutRange(window);

  if (IsNearZero(t.TotalCost)) {
    if (ShowMess::AskConfirmation("Calculate with ZERO fuel cost ?.", 0) == "No") {
      window.SetFocus(IsNearZero(t.Fuel1Litres) ? Control::Edit_5 : Control::Edit_3);
      return;
    }
  }

  WorkOutEconomy(window);
  WarnOutsideRanges(window);
}

void Edit_1KeyPress(std::string_view box_text, char32_t& key) {
  NumericEntry::FilterLocalisedKey(box_text, key, kMainWindowLimit,
                                   rtl::FormatSettings().DecimalSeparator);
}

}  // namespace FuelUnit
