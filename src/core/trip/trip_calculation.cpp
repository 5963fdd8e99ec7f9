#include "core/trip/trip_calculation.h"

#include "core/entry/numeric_key_filter.h"
#include "core/text/number_text.h"

namespace Trip {

namespace {

using runtime::Extended;
using runtime::Real48;

// Constants of the calculation, held as the figures were first worked out.
constexpr Extended kNearZero = 0.05L;
constexpr Extended kKilometresToMiles = 0.62137119L;
constexpr Extended kPerMileToPerKilometre = 0.6213711922373339696L;
constexpr Extended kHundred = 100.0L;
constexpr Extended kTankFallback = 55.0L;
const Real48 kLitresPerUkGallon(4.546092L);
const Real48 kLitresPerUsGallon(3.785411784L);
const Real48 kMainWindowLimit(99999.99L);

std::string Shown(Real48 value, int precision, int digits) {
  return runtime::FloatToStrF(value, runtime::FloatFormat::ffNumber, precision, digits);
}

void Show(MainWindowView& window, Control panel, Real48 value, int precision, int digits) {
  window.SetText(panel, Shown(value, precision, digits));
}

// The input checks, in order: the first that fails is shown and ends Apply.
bool InputsPass(const TripFigures& t, UserMessages::Messages& messages, MainWindowView& window) {
  struct Check {
    bool fails;
    const char* message;
    Control focus;
  };
  const Check checks[] = {
      {IsNearZero(t.TripMiles), "No - Trip Distance - Entered.", Control::DistanceBox},
      {IsNearZero(t.TotalLitres), "No - Fuel Used - Entered.", Control::Fuel1LitresBox},
      {IsNearZero(t.Fuel1Litres) && !IsNearZero(t.Fuel1Cost), "Zero - Fuel 1 Used - is not valid.",
       Control::Fuel1LitresBox},
      {IsNearZero(t.Fuel2Litres) && !IsNearZero(t.Fuel2Cost), "Zero - Fuel 2 Used - is not valid.",
       Control::Fuel2LitresBox},
  };
  for (const Check& check : checks) {
    if (check.fails) {
      messages.ShowInfo(check.message, UserMessages::InfoLine::ValidDataRequired);
      window.SetFocus(check.focus);
      return false;
    }
  }
  return true;
}

// The saving that fuel 2 brought; unchanged when fuel 2 was not used.
void WorkOutSaving(TripFigures& t, MainWindowView& window) {
  const bool fuel1_used = !IsNearZero(t.Fuel1Litres);
  const bool fuel2_used = !IsNearZero(t.Fuel2Litres);
  if (!fuel2_used) return;
  if (fuel1_used) {
    t.CostSaving = Real48(t.Fuel1Cost * t.Fuel2Litres / t.Fuel1Litres - t.Fuel2Cost);
  } else {
    t.CostSaving = Real48(t.PumpPrice * t.Fuel2Litres - t.Fuel2Cost);
  }
  Show(window, Control::SavingPanel, t.CostSaving, 6, 2);
}

// The distance the tanks allow, and the tank litres it was worked out from.
void WorkOutRange(TripFigures& t, MainWindowView& window) {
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
  Show(window, Control::TankLitresPanel, tank_shown, 6, 2);
  Show(window, Control::MilesPerTankPanel, t.MaxMilesPerTank, 8, 0);
  t.MaxKmPerTank = Real48(t.MaxMilesPerTank * kMilesToKilometres);
  Show(window, Control::KmPerTankPanel, t.MaxKmPerTank, 8, 0);
}

void WorkOutEconomy(TripFigures& t, const Settings::SettingsRecord& settings,
                    MainWindowView& window) {
  const Real48 litres_per_gallon =
      settings.GallonKind == 0 ? kLitresPerUkGallon : kLitresPerUsGallon;
  t.MilesPerLitre = Real48(t.TripMiles / t.TotalLitres);
  t.MilesPerGallon = Real48(t.MilesPerLitre * litres_per_gallon);
  t.KmPerLitre = Real48(t.MilesPerLitre * kMilesToKilometres);
  t.CostPer100Miles = Real48(t.TotalCost * kHundred / t.TripMiles);
  t.CostPer100Km = Real48(t.CostPer100Miles * kPerMileToPerKilometre);
  Show(window, Control::MilesPerGallonPanel, t.MilesPerGallon, 8, 2);
  Show(window, Control::MilesPerLitrePanel, t.MilesPerLitre, 8, 2);
  Show(window, Control::KmPerLitrePanel, t.KmPerLitre, 8, 2);
  Show(window, Control::CostPer100MilesPanel, t.CostPer100Miles, 8, 2);
  Show(window, Control::CostPer100KmPanel, t.CostPer100Km, 8, 2);
}

void WarnOutsideRanges(const TripFigures& t, const Settings::SettingsRecord& settings,
                       UserMessages::Messages& messages, MainWindowView& window) {
  constexpr UserMessages::InfoLine kOk = UserMessages::InfoLine::Ok;
  if (t.MilesPerGallon > t.MaxMpg) messages.ShowInfo("Fuel MPG is above Expected Range.", kOk);
  if (t.MilesPerGallon < t.MinMpg) messages.ShowInfo("Fuel MPG is below Expected Range.", kOk);
  window.SetFocus(Control::DistanceBox);
  const Extended cost_per_litre = t.TotalCost / static_cast<Extended>(t.TotalLitres);
  if (cost_per_litre > settings.MaxCost) {
    messages.ShowInfo("Fuel Cost is above Expected Range.", kOk);
  }
  if (cost_per_litre < settings.MinCost) {
    messages.ShowInfo("Fuel Cost is below Expected Range.", kOk);
  }
  window.SetFocus(Control::DistanceBox);
}

}  // namespace

bool IsNearZero(Real48 value) {
  const Extended v = value;
  return v > -kNearZero && v < kNearZero;
}

bool ApplyTrip(TripFigures& t, const Settings::SettingsRecord& settings,
               UserMessages::Messages& messages, MainWindowView& window) {
  constexpr Control kBoxes[] = {Control::DistanceBox, Control::Fuel1LitresBox,
                                Control::Fuel1CostBox, Control::Fuel2LitresBox,
                                Control::Fuel2CostBox};
  for (Control box : kBoxes) {
    if (window.Text(box).empty()) window.SetText(box, "0");
  }
  Real48* const members[] = {&t.TripMiles, &t.Fuel1Litres, &t.Fuel1Cost, &t.Fuel2Litres,
                             &t.Fuel2Cost};
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
    *members[i] = Real48(runtime::StrToFloat(window.Text(kBoxes[i])));
  }

  t.TankTotalLitres = Real48(t.Tank1Litres + t.Tank2Litres);
  t.TotalLitres = Real48(t.Fuel1Litres + t.Fuel2Litres);
  if (IsNearZero(t.TankTotalLitres)) t.TankTotalLitres = Real48(kTankFallback);

  if (!InputsPass(t, messages, window)) return false;

  if (window.ItemIndex(Control::DistanceUnitList) > 0) {
    t.TripMiles = Real48(t.TripMiles * kKilometresToMiles);
  }
  if (window.ItemIndex(Control::Fuel1CostModeList) > 0) {
    t.Fuel1Cost = Real48(t.Fuel1Cost * t.Fuel1Litres);
  }
  if (window.ItemIndex(Control::Fuel2CostModeList) > 0) {
    t.Fuel2Cost = Real48(t.Fuel2Cost * t.Fuel2Litres);
  }
  t.TotalCost = Real48(t.Fuel1Cost + t.Fuel2Cost);
  Show(window, Control::TotalCostPanel, t.TotalCost, 8, 2);

  WorkOutSaving(t, window);
  WorkOutRange(t, window);

  if (IsNearZero(t.TotalCost)) {
    if (messages.Ask("Calculate with ZERO fuel cost ?.",
                     UserMessages::QuestionLine::ConfirmYesOrNo) == UserMessages::Answer::No) {
      window.SetFocus(IsNearZero(t.Fuel1Litres) ? Control::Fuel2CostBox : Control::Fuel1CostBox);
      return false;
    }
  }

  WorkOutEconomy(t, settings, window);
  WarnOutsideRanges(t, settings, messages, window);
  return true;
}

void FilterTripKey(std::string_view box_text, char32_t& key) {
  NumericEntry::FilterLocalisedKey(box_text, key, kMainWindowLimit,
                                   runtime::FormatSettings().DecimalSeparator);
}

}  // namespace Trip
