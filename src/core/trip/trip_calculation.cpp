/*
 * Turns the five box texts and the list choices into trip figures, panel texts and a next step.
 * WorkOutTrip stores the numbers, checks them, converts them to miles and total costs, and then
 * has the saving, the range and the economy worked out in that order from the same TripFigures. A
 * later formula starts from the rounded six-byte values stored before it. Errors are caught and
 * handed back in the outcome, together with the figures and panels finished by then.
 */
#include "core/trip/trip_calculation.h"

#include "core/entry/numeric_key_filter.h"
#include "core/text/number_text.h"

namespace Trip {

namespace {

using Runtime::Extended;
using Runtime::Real48;

// Constants of the calculation, held as the figures were first worked out.
constexpr Extended kNearZero = 0.05L;
// Applied to the typed distance: 100 km becomes 62.137119 miles. The per-kilometre cost uses the
// longer factor below, and swapping the two can change the last digits of a figure.
constexpr Extended kKilometresToMiles = 0.62137119L;
constexpr Extended kPerMileToPerKilometre = 0.6213711922373339696L;
constexpr Extended kHundred = 100.0L;
constexpr Extended kTankFallback = 55.0L;
// Held as Real48, so these are rounded to 40 significant bits before they enter a formula, just
// like stored figures.
const Real48 kLitresPerUkGallon(4.546092L);
const Real48 kLitresPerUsGallon(3.785411784L);
const Real48 kMainWindowLimit(99999.99L);

PanelText Shown(Control panel, Real48 value, int precision, int digits) {
  return {panel, Runtime::FloatToStrF(value, Runtime::FloatFormat::ffNumber, precision, digits)};
}

// The input checks, in order: the first that fails ends Apply.
std::optional<FailedCheck> FirstFailedCheck(const TripFigures& t) {
  struct Check {
    bool fails;
    const char* message;
    Control focus;
  };
  // The order decides which message appears when several checks fail: with every box at 0, only
  // the distance is reported. The first two also keep TripMiles and TotalLitres from being zero
  // where they are divisors later. The last two refuse a cost without litres, such as 0 litres
  // costing 60.
  const Check checks[] = {
      {IsNearZero(t.TripMiles), "No - Trip Distance - Entered.", Control::DistanceBox},
      {IsNearZero(t.TotalLitres), "No - Fuel Used - Entered.", Control::Fuel1LitresBox},
      {IsNearZero(t.Fuel1Litres) && !IsNearZero(t.Fuel1Cost), "Zero - Fuel 1 Used - is not valid.",
       Control::Fuel1LitresBox},
      {IsNearZero(t.Fuel2Litres) && !IsNearZero(t.Fuel2Cost), "Zero - Fuel 2 Used - is not valid.",
       Control::Fuel2LitresBox},
  };
  for (const Check& check : checks) {
    if (check.fails) return FailedCheck{check.message, check.focus};
  }
  return std::nullopt;
}

// The saving that fuel 2 brought; unchanged and not shown when fuel 2 was
// not used.
void WorkOutSaving(TripFigures& t, const Settings::SettingsRecord& settings,
                   std::vector<PanelText>& panels) {
  const bool fuel1_used = !IsNearZero(t.Fuel1Litres);
  const bool fuel2_used = !IsNearZero(t.Fuel2Litres);
  if (!fuel2_used) return;
  if (fuel1_used) {
    // What fuel 2's litres would have cost at fuel 1's price, less what they did cost. With 40
    // litres for 60 and 30 litres for 40 this is 60 * 30 / 40 - 40 = 5. Both costs must already be
    // totals, not prices per litre.
    t.CostSaving = Real48(t.Fuel1Cost * t.Fuel2Litres / t.Fuel1Litres - t.Fuel2Cost);
  } else {
    t.CostSaving = Real48(settings.PumpPrice * t.Fuel2Litres - t.Fuel2Cost);
  }
  panels.push_back(Shown(Control::SavingPanel, t.CostSaving, 6, 2));
}

// The distance the tanks allow, and the tank litres it was worked out from.
// A tank 2 size near zero means one tank.
void WorkOutRange(TripFigures& t, const Settings::SettingsRecord& settings,
                  std::vector<PanelText>& panels) {
  Real48 tank_shown;
  if (IsNearZero(settings.TankSize2)) {
    // Fuel 2 litres near zero are left out of the consumption. 320 miles on 40 litres with a 55
    // litre tank give 320 * 55 / 40 = 440 miles.
    const Real48 used = IsNearZero(t.Fuel2Litres) ? t.Fuel1Litres : t.TotalLitres;
    t.MaxMilesPerTank = Real48(t.TripMiles * settings.TankSize1 / used);
    tank_shown = settings.TankSize1;
  } else {
    // Three tests, each by itself; a later one that holds overwrites.
    if (IsNearZero(t.Fuel1Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * settings.TankSize2 / t.Fuel2Litres);
      tank_shown = settings.TankSize2;
    }
    // Both fuels can be near zero at once: 0.04 and 0.04 litres total 0.08, which passes the input
    // check. This test then replaces the tank 2 figures with those of tank 1.
    if (IsNearZero(t.Fuel2Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * settings.TankSize1 / t.Fuel1Litres);
      tank_shown = settings.TankSize1;
    }
    if (!IsNearZero(t.Fuel1Litres) && !IsNearZero(t.Fuel2Litres)) {
      t.MaxMilesPerTank = Real48(t.TripMiles * t.TankTotalLitres / t.TotalLitres);
      tank_shown = t.TankTotalLitres;
    }
  }
  panels.push_back(Shown(Control::TankLitresPanel, tank_shown, 6, 2));
  panels.push_back(Shown(Control::MilesPerTankPanel, t.MaxMilesPerTank, 8, 0));
  // Starts from the stored miles, not from the whole number shown: 440 * 1.609344 = 708.11, shown
  // as 708.
  t.MaxKmPerTank = Real48(t.MaxMilesPerTank * kMilesToKilometres);
  panels.push_back(Shown(Control::KmPerTankPanel, t.MaxKmPerTank, 8, 0));
}

// The economy figures from the figures worked out so far, and the warnings
// for those outside the expected ranges.
TripResults WorkOutEconomy(const TripFigures& so_far, const Settings::SettingsRecord& settings) {
  // Works on a copy, so the caller's figures stay as they are until these results are accepted.
  TripResults results{so_far, {}, {}, {}, nullptr};
  TripFigures& t = results.figures;
  try {
    const Real48 litres_per_gallon =
        settings.GallonKind == 0 ? kLitresPerUkGallon : kLitresPerUsGallon;
    t.MilesPerLitre = Real48(t.TripMiles / t.TotalLitres);
    t.MilesPerGallon = Real48(t.MilesPerLitre * litres_per_gallon);
    t.KmPerLitre = Real48(t.MilesPerLitre * kMilesToKilometres);
    t.CostPer100Miles = Real48(t.TotalCost * kHundred / t.TripMiles);
    t.CostPer100Km = Real48(t.CostPer100Miles * kPerMileToPerKilometre);
  } catch (...) {
    // Kept rather than thrown, because this part also runs before the zero-cost question is
    // answered: the error must surface only if the user goes on. Figures stored before the failing
    // line stay in the results.
    results.error = std::current_exception();
    return results;
  }
  results.panels = {Shown(Control::MilesPerGallonPanel, t.MilesPerGallon, 8, 2),
                    Shown(Control::MilesPerLitrePanel, t.MilesPerLitre, 8, 2),
                    Shown(Control::KmPerLitrePanel, t.KmPerLitre, 8, 2),
                    Shown(Control::CostPer100MilesPanel, t.CostPer100Miles, 8, 2),
                    Shown(Control::CostPer100KmPanel, t.CostPer100Km, 8, 2)};
  // Both limits are themselves within range, since the comparisons are strict. The stored value is
  // compared, not the two decimals shown.
  if (t.MilesPerGallon > settings.MaxMpg)
    results.mpg_warnings.push_back("Fuel MPG is above Expected Range.");
  if (t.MilesPerGallon < settings.MinMpg)
    results.mpg_warnings.push_back("Fuel MPG is below Expected Range.");
  // Only compared, never stored, so it stays in extended precision: 60 / 40 = 1.5. After a
  // zero-cost trip it is about 0 and falls below any clearly positive MinCost.
  const Extended cost_per_litre = t.TotalCost / static_cast<Extended>(t.TotalLitres);
  if (cost_per_litre > settings.MaxCost) {
    results.cost_warnings.push_back("Fuel Cost is above Expected Range.");
  }
  if (cost_per_litre < settings.MinCost) {
    results.cost_warnings.push_back("Fuel Cost is below Expected Range.");
  }
  return results;
}

}  // namespace

bool IsNearZero(Real48 value) {
  const Extended v = value;
  return v > -kNearZero && v < kNearZero;
}

TripOutcome WorkOutTrip(const TripInputs& inputs, const TripFigures& before,
                        const Settings::SettingsRecord& settings) {
  // The null pointer is only a placeholder. Each way out must set `then`, because ApplyClicked
  // rethrows whatever exception pointer it finds there, and rethrowing a null one is undefined.
  TripOutcome outcome{before, {}, nullptr};
  TripFigures& t = outcome.figures;
  try {
    // Each box is stored as soon as it is read, so that a text that is not
    // a number leaves the boxes before it stored.
    Real48* const members[] = {&t.TripMiles, &t.Fuel1Litres, &t.Fuel1Cost, &t.Fuel2Litres,
                               &t.Fuel2Cost};
    // `members` must keep the order of kTripBoxes, litres before cost for each fuel, and have an
    // entry for each box.
    for (std::size_t i = 0; i < inputs.boxes.size(); ++i) {
      *members[i] = Real48(Runtime::StrToFloat(inputs.boxes[i]));
    }

    t.TankTotalLitres = Real48(settings.TankSize1 + settings.TankSize2);
    // Needed before the checks, which test the total litres.
    t.TotalLitres = Real48(t.Fuel1Litres + t.Fuel2Litres);
    if (IsNearZero(t.TankTotalLitres)) t.TankTotalLitres = Real48(kTankFallback);

    if (std::optional<FailedCheck> failed = FirstFailedCheck(t)) {
      outcome.then = std::move(*failed);
      return outcome;
    }

    // Converted only after the checks, which therefore judge the distance as typed: 0.06 km passes
    // although it is about 0.037 miles. An index of 0 or -1 leaves the value alone.
    if (inputs.distance_unit > 0) t.TripMiles = Real48(t.TripMiles * kKilometresToMiles);
    // A price per litre becomes a total in place: 1.5 at 40 litres gives 60. The sum and the
    // saving below rely on this.
    if (inputs.fuel1_cost_mode > 0) t.Fuel1Cost = Real48(t.Fuel1Cost * t.Fuel1Litres);
    if (inputs.fuel2_cost_mode > 0) t.Fuel2Cost = Real48(t.Fuel2Cost * t.Fuel2Litres);
    t.TotalCost = Real48(t.Fuel1Cost + t.Fuel2Cost);
    outcome.panels.push_back(Shown(Control::TotalCostPanel, t.TotalCost, 8, 2));

    WorkOutSaving(t, settings, outcome.panels);
    WorkOutRange(t, settings, outcome.panels);
  } catch (...) {
    // Panels already added stay in the outcome, so a total cost worked out before an overflow is
    // still shown.
    outcome.then = std::current_exception();
    return outcome;
  }

  if (IsNearZero(t.TotalCost)) {
    // The economy is worked out before the answer is known, but `t` does not receive it, so a No
    // leaves the earlier economy figures in place.
    outcome.then =
        ZeroCostQuestion{IsNearZero(t.Fuel1Litres) ? Control::Fuel2CostBox : Control::Fuel1CostBox,
                         WorkOutEconomy(t, settings)};
  } else {
    outcome.then = WorkOutEconomy(t, settings);
  }
  return outcome;
}

void FilterTripKey(std::string_view box_text, char32_t& key) {
  NumericEntry::FilterLocalisedKey(box_text, key, kMainWindowLimit,
                                   Runtime::FormatSettings().DecimalSeparator);
}

// Uses the same limit and separator as FilterTripKey, so typed and pasted text answer to one rule.
std::optional<std::string> AcceptedTripText(std::string_view text) {
  return NumericEntry::LocalisedTextAccepted(text, kMainWindowLimit,
                                             Runtime::FormatSettings().DecimalSeparator);
}

}  // namespace Trip
