#include "core/log/trip_logging.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "core/log/trip_csv.h"
#include "core/text/errors.h"
#include "core/text/format_settings.h"
#include "core/text/number_text.h"
#include "core/text/real48.h"

namespace TripLog {

LogDecision TripLogging::LogTrip(const Trip::TripModel& model,
                                 const Settings::SettingsRecord& settings,
                                 const Runtime::Date& today, const AddToLog& add) {
  LogDecision decision;
  const std::optional<Trip::TripInputs>& inputs = model.CompletedInputs();
  if (!inputs) {
    decision.verdict = LogVerdict::NothingToLog;
    decision.notice = kNothingToLogNotice;
    return decision;
  }
  if (model.CompletedApplies() == logged_apply_) {
    decision.verdict = LogVerdict::AlreadyLogged;
    decision.notice = kAlreadyLoggedNotice;
    return decision;
  }
  decision.trip = LoggedTripOf(model.Figures(), TypedEntryOf(*inputs), settings, today);
  const LogResult<std::int64_t> added = add(decision.trip);
  if (!added.ok()) {
    // Nothing was stored: the same Apply may be logged once the log is
    // fixed (another program let go of it, room made on the disk).
    decision.verdict = LogVerdict::Failed;
    decision.outcome = added.outcome;
    return decision;
  }
  logged_apply_ = model.CompletedApplies();
  decision.verdict = LogVerdict::Logged;
  decision.notice = kTripLoggedNotice;
  decision.id = added.value;
  return decision;
}

LogDecision TripLogging::LogTrip(const Trip::TripModel& model,
                                 const Settings::SettingsRecord& settings,
                                 const Runtime::Date& today, LogStore& log) {
  return LogTrip(model, settings, today, [&log](const LoggedTrip& trip) { return log.Add(trip); });
}

namespace {

// `text` written with "." in the locale's decimal separator.
std::string Localised(std::string text) {
  const std::string& separator = Runtime::FormatSettings().DecimalSeparator;
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, separator);
  }
  return text;
}

}  // namespace

std::string BoxText(double value) {
  // The log holds 6-byte reals; a trip imported from a CSV written elsewhere
  // may hold any double, even one beyond a 6-byte real's range: that one is
  // shown as the CSV writes it.
  if (!std::isfinite(value)) return Localised(NumberText(value));
  try {
    const auto wanted = Runtime::Real48(static_cast<Runtime::Extended>(value)).Bytes();
    // The fewest decimals that Apply reads back as the same six bytes; a
    // 6-byte real has at most 12 significant digits, a typed value far fewer.
    constexpr int kMostDecimals = 15;
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
      std::string text = buffer;
      if (text == "-0") text = "0";  // -0.0001 at no decimals: not a "-" alone
      const std::string shown = Localised(text);
      if (Runtime::Real48(Runtime::StrToFloat(shown)).Bytes() == wanted) return shown;
    }
  } catch (const Runtime::Exception&) {
    // Beyond a 6-byte real's range.
  }
  return Localised(NumberText(value));
}

void UseAgain(const LoggedTrip& trip, Trip::MainWindowView& window) {
  using Trip::Control;
  window.SetText(Control::DistanceBox, BoxText(trip.distance));
  window.SetText(Control::Fuel1LitresBox, BoxText(trip.fuel1_litres));
  window.SetText(Control::Fuel1CostBox, BoxText(trip.fuel1_cost_typed));
  window.SetText(Control::Fuel2LitresBox, BoxText(trip.fuel2_litres));
  window.SetText(Control::Fuel2CostBox, BoxText(trip.fuel2_cost_typed));
  window.SetItemIndex(Control::DistanceUnitList, trip.distance_unit);
  window.SetItemIndex(Control::Fuel1CostModeList, trip.fuel1_cost_mode);
  window.SetItemIndex(Control::Fuel2CostModeList, trip.fuel2_cost_mode);
  window.SetFocus(Control::DistanceBox);
}

}  // namespace TripLog
