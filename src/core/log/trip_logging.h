// "Log This Trip" (Ctrl+L) and "Use Again": what the main window does with
// the fuel log, free of any widget toolkit.
//
// A trip is logged once for each Apply that showed its results: the model's
// figures after it, what that Apply read from the boxes and lists, the
// vehicle, currency and gallon kind the settings hold now, and the day.
//
//   Trip::TripModel model(settings, messages);
//   TripLog::TripLogging logging;
//   TripLog::LogStore log;                                 // "TovyTrips.db"
//   logging.LogTrip(model, settings.Record(), today, log); // before Apply:
//       // {NothingToLog, "Nothing to LOG - Apply first."}, nothing written
//   model.ApplyClicked(window);                            // 320 miles, 40 litres, 60
//   logging.LogTrip(model, settings.Record(), today, log); // {Logged, "Trip logged.", id 1}
//   logging.LogTrip(model, settings.Record(), today, log); // {AlreadyLogged,
//       // "Trip already logged."}, nothing written
//   A folder in the log's place:
//       // {Failed, "", {LogFault::NotAFile, "TovyTrips.db is not a file: ..."}}
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/log/log_store.h"
#include "core/log/logged_trip.h"
#include "core/settings/settings_record.h"
#include "core/text/date_time.h"
#include "core/trip/main_window_view.h"
#include "core/trip/trip_model.h"

namespace TripLog {

// What the user sees and hears after asking to log a trip.
inline constexpr const char* kTripLoggedNotice = "Trip logged.";
inline constexpr const char* kNothingToLogNotice = "Nothing to LOG - Apply first.";
inline constexpr const char* kAlreadyLoggedNotice = "Trip already logged.";

enum class LogVerdict {
  Logged,         // one trip added
  NothingToLog,   // no Apply has shown results, or the last one stopped early
  AlreadyLogged,  // the trip of this Apply is in the log already
  Failed,         // the log refused: `outcome` says why
};

struct LogDecision {
  LogVerdict verdict = LogVerdict::NothingToLog;
  // The notice shown and announced; "" for Failed, whose outcome's two lines
  // go to the message dialog instead.
  std::string notice;
  // The log's outcome: ok unless Failed.
  LogOutcome outcome;
  // Logged: the new trip's id in the log; 0 otherwise.
  std::int64_t id = 0;
  // Logged: the trip as it was handed to the log (its id 0).
  LoggedTrip trip;
};

// How the decision adds a trip: LogStore::Add, or a test's stand-in.
using AddToLog = std::function<LogResult<std::int64_t>(const LoggedTrip& trip)>;

// Remembers which Apply was logged last, so that the same one is never
// logged twice. One for each main window.
class TripLogging {
 public:
  // Logs the trip of the last Apply `model` completed, dated `today`, with
  // the vehicle, currency and gallon kind of `settings`, through `add`:
  //   - no Apply completed (none yet, or the last one stopped at a check, at
  //     the zero-cost question or on an error): NothingToLog, `add` not called;
  //   - the same Apply as the last one logged: AlreadyLogged, not called;
  //   - `add` failed: Failed with its outcome; the Apply can be logged again;
  //   - else Logged, with the new id.
  // The texts of the inputs are read as Apply read them (TypedEntryOf): a
  // locale whose decimal separator changed since the Apply may make one of
  // them no number, which throws Runtime::EConvertError, nothing added.
  LogDecision LogTrip(const Trip::TripModel& model, const Settings::SettingsRecord& settings,
                      const Runtime::Date& today, const AddToLog& add);
  // The same through `log`'s Add.
  LogDecision LogTrip(const Trip::TripModel& model, const Settings::SettingsRecord& settings,
                      const Runtime::Date& today, LogStore& log);

 private:
  // Model::CompletedApplies() of the Apply last logged; 0 for none.
  std::uint64_t logged_apply_ = 0;
};

// A number as a box shows it to be typed again: the shortest text with the
// locale's decimal separator that Apply reads back as the same 6-byte real
// (at most 15 significant digits, no grouping, no exponent below 1e15).
//   BoxText(Widened(Real48(1.5))) == "1.5"   (with "," as separator: "1,5")
//   BoxText(320) == "320"; BoxText(0) == "0"
std::string BoxText(double value);

// "Use Again": puts `trip`'s distance, litres and costs as they were typed
// into the main window's five boxes (BoxText), and its distance unit and
// cost modes into the three lists, so that a similar trip needs only its
// changes. Nothing is worked out: the panels stay as they are until the
// next Apply. The focus goes to DistanceBox.
//   trip {distance 500, km, fuel1 30 litres, 1.5 a litre, fuel2 20 litres,
//         0.8 a litre}: boxes "500", "30", "1.5", "20", "0.8"; lists 1, 1, 1
void UseAgain(const LoggedTrip& trip, Trip::MainWindowView& window);

}  // namespace TripLog
