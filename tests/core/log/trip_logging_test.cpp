// "Log This Trip" and "Use Again" without a window: the decision whether to
// log, driven through the real trip model and a fake window, the log a
// stand-in that records what it was handed, or the real file in a folder
// of the test's own.
#include "core/log/trip_logging.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log/log_store.h"
#include "core/log/log_test_trips.h"
#include "core/settings/settings_file.h"
#include "core/text/format_settings.h"
#include "core/text/real48.h"
#include "core/trip/trip_model.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::FakeMainWindow;
using TestingSupport::MessageRecorder;
using TestingSupport::TempFolder;
using Trip::Control;
using TripLog::LogVerdict;

// A 6-byte real's value as a double: what the log keeps of a typed figure.
double Stored(long double typed) {
  return static_cast<double>(static_cast<Runtime::Extended>(Runtime::Real48(typed)));
}

class TripLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override { model_.Initialise(window_); }

  // Types the five boxes and picks the lists, then presses Apply; the
  // zero-cost question, if asked, is answered `answer`.
  bool Apply(const std::array<const char*, 5>& boxes, std::array<int, 3> lists = {0, 0, 0},
             const char* answer = "Yes") {
    for (std::size_t i = 0; i < boxes.size(); ++i) window_.SetText(Trip::kTripBoxes[i], boxes[i]);
    window_.SetItemIndex(Control::DistanceUnitList, lists[0]);
    window_.SetItemIndex(Control::Fuel1CostModeList, lists[1]);
    window_.SetItemIndex(Control::Fuel2CostModeList, lists[2]);
    messages_.answers = {answer};
    return model_.ApplyClicked(window_);
  }

  // Ctrl+L into the recording stand-in, which fails while `failing` is set.
  TripLog::LogDecision Log() {
    return logging_.LogTrip(model_, store_.Record(), kToday,
                            [this](const TripLog::LoggedTrip& trip) {
                              TripLog::LogResult<std::int64_t> result;
                              if (failing_) {
                                result.outcome = {TripLog::LogFault::Locked,
                                                  "TovyTrips.db is in use by another program.\n"
                                                  "Try again when it has finished."};
                                return result;
                              }
                              added_.push_back(trip);
                              result.value = static_cast<std::int64_t>(added_.size()) + 40;
                              return result;
                            });
  }

  static constexpr Runtime::Date kToday{2024, 3, 5};
  TempFolder folder_;
  MessageRecorder messages_;
  Settings::SettingsStore store_;
  Trip::TripModel model_{store_, messages_.messages};
  FakeMainWindow window_;
  TripLog::TripLogging logging_;
  std::vector<TripLog::LoggedTrip> added_;
  bool failing_ = false;
};

// Each case is a row of steps: an Apply (that completes, or stops), or a
// press of Ctrl+L with what it must decide and how many trips the log then
// has.
struct Step {
  enum Kind { ApplyOk, ApplyStopsAtCheck, ApplyZeroCostNo, LogOk, LogFailing } kind;
  LogVerdict verdict = LogVerdict::Logged;  // for the two Log steps
  const char* notice = "";
  std::size_t trips_after = 0;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(TripLoggingTest, DecidesWhetherToLogFromTheLastApply) {
  const Case cases[] = {
      {"no Apply yet",
       {{Step::LogOk, LogVerdict::NothingToLog, "Nothing to LOG - Apply first.", 0}}},
      {"a completed Apply",
       {{Step::ApplyOk}, {Step::LogOk, LogVerdict::Logged, "Trip logged.", 1}}},
      {"the same Apply twice",
       {{Step::ApplyOk},
        {Step::LogOk, LogVerdict::Logged, "Trip logged.", 1},
        {Step::LogOk, LogVerdict::AlreadyLogged, "Trip already logged.", 1},
        {Step::LogOk, LogVerdict::AlreadyLogged, "Trip already logged.", 1}}},
      {"a second Apply of the same boxes is a trip of its own",
       {{Step::ApplyOk},
        {Step::LogOk, LogVerdict::Logged, "Trip logged.", 1},
        {Step::ApplyOk},
        {Step::LogOk, LogVerdict::Logged, "Trip logged.", 2}}},
      {"an Apply that stopped at a check",
       {{Step::ApplyStopsAtCheck},
        {Step::LogOk, LogVerdict::NothingToLog, "Nothing to LOG - Apply first.", 0}}},
      {"a completed Apply, then one that stopped at a check",
       {{Step::ApplyOk},
        {Step::ApplyStopsAtCheck},
        {Step::LogOk, LogVerdict::NothingToLog, "Nothing to LOG - Apply first.", 0}}},
      {"the zero-cost question answered No",
       {{Step::ApplyOk},
        {Step::ApplyZeroCostNo},
        {Step::LogOk, LogVerdict::NothingToLog, "Nothing to LOG - Apply first.", 0}}},
      {"a log failure, then the log works again",
       {{Step::ApplyOk},
        {Step::LogFailing, LogVerdict::Failed, "", 0},
        {Step::LogOk, LogVerdict::Logged, "Trip logged.", 1},
        {Step::LogOk, LogVerdict::AlreadyLogged, "Trip already logged.", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TripLog::TripLogging fresh;
    logging_ = fresh;
    added_.clear();
    model_.Initialise(window_);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = c.steps[i];
      switch (step.kind) {
        case Step::ApplyOk:
          ASSERT_TRUE(Apply({"320", "40", "60", "0", "0"}));
          continue;
        case Step::ApplyStopsAtCheck:
          ASSERT_FALSE(Apply({"0", "40", "60", "0", "0"}));
          ASSERT_EQ(messages_.shown.back().line1, "No - Trip Distance - Entered.");
          continue;
        case Step::ApplyZeroCostNo:
          ASSERT_FALSE(Apply({"320", "40", "0", "0", "0"}, {0, 0, 0}, "No"));
          ASSERT_EQ(messages_.shown.back().line1, "Calculate with ZERO fuel cost ?.");
          continue;
        case Step::LogOk:
        case Step::LogFailing:
          break;
      }
      failing_ = step.kind == Step::LogFailing;
      const std::size_t shown_before = messages_.shown.size();
      const TripLog::LogDecision decision = Log();
      EXPECT_EQ(decision.verdict, step.verdict);
      EXPECT_EQ(decision.notice, step.notice);
      EXPECT_EQ(added_.size(), step.trips_after);
      // The decision shows nothing itself: the window does.
      EXPECT_EQ(messages_.shown.size(), shown_before);
      if (step.verdict == LogVerdict::Failed) {
        EXPECT_EQ(decision.outcome.fault, TripLog::LogFault::Locked);
        EXPECT_EQ(decision.outcome.message,
                  "TovyTrips.db is in use by another program.\nTry again when it has finished.");
      } else {
        EXPECT_TRUE(decision.outcome.ok());
      }
      if (step.verdict == LogVerdict::Logged) {
        EXPECT_EQ(decision.id, static_cast<std::int64_t>(added_.size()) + 40);
      } else {
        EXPECT_EQ(decision.id, 0);
      }
    }
  }
}

// The trip handed to the log: the figures of 320 miles on 40 litres costing
// 60 in all (8 miles a litre, 18.75 per 100 miles), what was typed, the
// settings' vehicle, currency and gallon, and the day.
TEST_F(TripLoggingTest, TheTripLoggedHoldsTheApplysFiguresAndWhatWasTyped) {
  ASSERT_TRUE(Apply({"320", "40", "60", "0", "0"}));
  // Typed afterwards, never applied: not part of the trip.
  window_.SetText(Control::DistanceBox, "999");
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  const TripLog::LogDecision decision = Log();
  ASSERT_EQ(added_.size(), 1u);
  const TripLog::LoggedTrip& trip = added_[0];
  EXPECT_EQ(TripLog::Dump(decision.trip), TripLog::Dump(trip));
  EXPECT_EQ(trip.id, 0);
  EXPECT_EQ(TripLog::DateText(trip.date), "2024-03-05");
  EXPECT_EQ(trip.vehicle, "Mazda Bongo");
  EXPECT_EQ(trip.currency, "UK Sterling");
  EXPECT_EQ(trip.gallon_kind, TripLog::kUkGallon);
  EXPECT_EQ(trip.distance, 320);
  EXPECT_EQ(trip.distance_unit, TripLog::kMiles);
  EXPECT_EQ(trip.miles, 320);
  EXPECT_EQ(trip.fuel1_litres, 40);
  EXPECT_EQ(trip.fuel2_litres, 0);
  EXPECT_EQ(trip.fuel1_cost_typed, 60);
  EXPECT_EQ(trip.fuel1_cost_mode, TripLog::kTotalCost);
  EXPECT_EQ(trip.fuel1_cost, 60);
  EXPECT_EQ(trip.total_cost, 60);
  EXPECT_EQ(trip.miles_per_litre, 8);
  EXPECT_EQ(trip.cost_per_100_miles, 18.75);
  EXPECT_EQ(trip.max_miles_per_tank, 440);
}

// Both fuels, kilometres and prices a litre: the costs as typed (1.5 and
// 0.8 a litre) beside their totals (30 x 1.5 = 45, 20 x 0.8 = 16), the
// distance as typed in km beside its miles.
TEST_F(TripLoggingTest, TypedCostsAndUnitsAreKeptBesideTheirTotals) {
  ASSERT_TRUE(Apply({"500", "30", "1.5", "20", "0.8"}, {1, 1, 1}));
  Log();
  ASSERT_EQ(added_.size(), 1u);
  const TripLog::LoggedTrip& trip = added_[0];
  EXPECT_EQ(trip.distance, 500);
  EXPECT_EQ(trip.distance_unit, TripLog::kKilometres);
  EXPECT_NEAR(trip.miles, 310.686, 0.001);
  EXPECT_EQ(trip.fuel1_cost_typed, 1.5);
  EXPECT_EQ(trip.fuel1_cost_mode, TripLog::kCostPerLitre);
  EXPECT_EQ(trip.fuel1_cost, 45);
  EXPECT_EQ(trip.fuel2_cost_typed, Stored(0.8L));
  EXPECT_EQ(trip.fuel2_cost_mode, TripLog::kCostPerLitre);
  EXPECT_NEAR(trip.fuel2_cost, 16, 1e-9);
  EXPECT_NEAR(trip.total_cost, 61, 1e-9);
}

// Through the real log in the test's folder: a trip logged is read back; a
// folder in the log's place is refused, nothing stored, and once it is gone
// the same Apply is logged.
TEST_F(TripLoggingTest, TheRealLogStoresOneTripAndReportsItsFailure) {
  TripLog::LogStore log;
  ASSERT_EQ(log.Path(), "TovyTrips.db");
  TripLog::LogDecision decision = logging_.LogTrip(model_, store_.Record(), kToday, log);
  EXPECT_EQ(decision.verdict, LogVerdict::NothingToLog);
  EXPECT_FALSE(std::filesystem::exists("TovyTrips.db"));

  ASSERT_TRUE(Apply({"320", "40", "60", "0", "0"}));
  std::filesystem::create_directory("TovyTrips.db");
  decision = logging_.LogTrip(model_, store_.Record(), kToday, log);
  EXPECT_EQ(decision.verdict, LogVerdict::Failed);
  EXPECT_EQ(decision.notice, "");
  EXPECT_EQ(decision.outcome.fault, TripLog::LogFault::NotAFile);
  EXPECT_EQ(decision.outcome.message,
            "TovyTrips.db is not a file:\na link or a folder is in its place.");
  EXPECT_TRUE(std::filesystem::is_directory("TovyTrips.db"));
  EXPECT_TRUE(std::filesystem::is_empty("TovyTrips.db"));

  std::filesystem::remove("TovyTrips.db");
  decision = logging_.LogTrip(model_, store_.Record(), kToday, log);
  EXPECT_EQ(decision.verdict, LogVerdict::Logged);
  const auto loaded = log.LoadAll();
  ASSERT_TRUE(loaded.ok());
  ASSERT_EQ(loaded.value.size(), 1u);
  EXPECT_EQ(loaded.value[0].id, decision.id);
  EXPECT_EQ(loaded.value[0].distance, 320);
  EXPECT_EQ(loaded.value[0].fuel1_cost, 60);
  EXPECT_EQ(TripLog::DateText(loaded.value[0].date), "2024-03-05");

  decision = logging_.LogTrip(model_, store_.Record(), kToday, log);
  EXPECT_EQ(decision.verdict, LogVerdict::AlreadyLogged);
  EXPECT_EQ(log.LoadAll().value.size(), 1u);
}

// The text a box is given back: the fewest decimals that read back as the
// same 6-byte real, with the locale's separator.
TEST(BoxTextTest, GivesTheShortestTextApplyReadsBackAsTheSameValue) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {320, "320"},
      {Stored(1.5L), "1.5"},
      {Stored(0.8L), "0.8"},
      {Stored(12.34L), "12.34"},
      {Stored(99999.99L), "99999.99"},
      {Stored(0.05L), "0.05"},
      {Stored(-2.5L), "-2.5"},
      {Stored(-0.001L), "-0.001"},
      {1234567, "1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TripLog::BoxText(c.value), c.text);
  }
  Runtime::FormatSettings().DecimalSeparator = ",";
  EXPECT_EQ(TripLog::BoxText(Stored(1.5L)), "1,5");
  EXPECT_EQ(TripLog::BoxText(Stored(12.34L)), "12,34");
  Runtime::FormatSettings().DecimalSeparator = ".";
}

// "Use Again" fills the boxes as typed and the lists, and works nothing out.
TEST_F(TripLoggingTest, UseAgainPutsBackWhatWasTypedAndTheLists) {
  ASSERT_TRUE(Apply({"320", "40", "60", "0", "0"}));
  const std::string shown_mpg = window_.Text(Control::MilesPerGallonPanel);
  TripLog::LoggedTrip trip;
  trip.distance = 500;
  trip.distance_unit = TripLog::kKilometres;
  trip.miles = 310.686;
  trip.fuel1_litres = 30;
  trip.fuel1_cost_typed = Stored(1.5L);
  trip.fuel1_cost_mode = TripLog::kCostPerLitre;
  trip.fuel1_cost = 45;
  trip.fuel2_litres = Stored(20.25L);
  trip.fuel2_cost_typed = Stored(0.8L);
  trip.fuel2_cost_mode = TripLog::kCostPerLitre;
  trip.fuel2_cost = 16.2;
  window_.SetFocus(Control::Fuel2CostBox);
  TripLog::UseAgain(trip, window_);
  EXPECT_EQ(window_.Text(Control::DistanceBox), "500");
  EXPECT_EQ(window_.Text(Control::Fuel1LitresBox), "30");
  EXPECT_EQ(window_.Text(Control::Fuel1CostBox), "1.5");
  EXPECT_EQ(window_.Text(Control::Fuel2LitresBox), "20.25");
  EXPECT_EQ(window_.Text(Control::Fuel2CostBox), "0.8");
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel1CostModeList), 1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 1);
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  // No Apply: the panels still show the last one's figures.
  EXPECT_EQ(window_.Text(Control::MilesPerGallonPanel), shown_mpg);
  EXPECT_EQ(shown_mpg, "36.37");

  // Miles and totals back again.
  trip.distance_unit = TripLog::kMiles;
  trip.fuel1_cost_mode = TripLog::kTotalCost;
  trip.fuel2_cost_mode = TripLog::kTotalCost;
  TripLog::UseAgain(trip, window_);
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 0);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel1CostModeList), 0);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 0);
}

}  // namespace
