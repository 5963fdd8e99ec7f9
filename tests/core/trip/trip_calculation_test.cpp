// Apply through a fake window: the trips worked out by hand, with every
// panel they show, and one table of trips with what the panels, messages and
// focus must show afterwards.
#include "core/trip/trip_calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/settings/settings_file.h"
#include "core/text/errors.h"
#include "core/trip/trip_model.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "support/worked_trips.h"

namespace {

using Runtime::Real48;
using TestingSupport::FakeMainWindow;
using TestingSupport::MessageRecorder;
using TestingSupport::TempFolder;
using TestingSupport::WorkedTrip;
using Trip::Control;

// The order is that of TripCase::boxes: Enter pairs the two arrays by index, so a box moved in one
// must move in the other.
constexpr Control kBoxes[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                              Control::Fuel2LitresBox, Control::Fuel2CostBox};

// One row of the Apply table: what is typed, selected and set, then what must show afterwards.
// Rows are written positionally, so a new field belongs at the end, with a default. From `lists`
// on the fields have defaults, which describe a run that ends without a message and with the focus
// in the distance box.
struct TripCase {
  const char* name;
  std::array<const char*, 5> boxes;      // distance, fuel 1 litres and cost, fuel 2 litres and cost
  // Index 0 is miles for the distance and the cost of the whole amount for a fuel; index 1 is
  // kilometres and a price per litre.
  std::array<int, 3> lists = {0, 0, 0};  // DistanceUnitList, Fuel1CostModeList, Fuel2CostModeList
  // Changes the settings record before the trip is typed; null leaves the defaults in place.
  std::function<void(Settings::SettingsRecord&)> settings = nullptr;
  // Replies handed out to the questions in turn. The run must use them all up, or the test fails.
  std::deque<std::string> answers = {};
  // The panels worth checking in this row. A panel left out is not compared, so a row can stay
  // silent about a wrong one; WorkedTripTest covers all ten.
  std::map<Control, std::string> panels = {};
  // First lines of the messages, in the order they appear, questions included. Unlike the panels
  // this list is complete: an unexpected message fails the row.
  std::vector<std::string> messages = {};
  Control focus = Control::DistanceBox;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failing parameter would be dumped as raw bytes.
void PrintTo(const TripCase& trip, std::ostream* os) {
  *os << trip.name;
}

}  // namespace

namespace TestingSupport {
// Argument-dependent lookup searches the namespace of WorkedTrip, so this overload has to live in
// TestingSupport, and the unnamed namespace is closed and reopened around it. `static` keeps it
// local to this translation unit.
static void PrintTo(const WorkedTrip& trip, std::ostream* os) {
  *os << trip.name;
}
}  // namespace TestingSupport

namespace {

// An empty list with a type, since EXPECT_EQ can't take bare braces as an argument.
const std::vector<std::string> kNoMessages;

// The model with a fake window, a message recorder and its own settings store, built afresh for
// each test. Derived tests call Enter to set up a trip, then Apply on the model, and read the
// window, the messages or the model's figures. Nothing is reset between two Enter calls in one
// test but the inputs, answers and focus, so shown messages pile up and earlier results stay in
// the model.
class TripFixture : public ::testing::Test {
 protected:
  // The defaults: 55 l, UK, 20-40 mpg, 0.5-2 per litre; no question asked yet.
  void SetUp() override { model_.Initialise(window_); }
  // Puts a row into the window as a user would, without applying it. The settings come first, so
  // that whatever ShowSettings writes to the window can't overwrite the trip typed below. The
  // row's name, panels, messages and expected focus play no part here, which is why tests may pass
  // a row with an empty name.
  void Enter(const TripCase& trip) {
    if (trip.settings) {
      trip.settings(store_.Record());
      model_.ShowSettings(window_);
    }
    for (std::size_t i = 0; i < 5; ++i) window_.SetText(kBoxes[i], trip.boxes[i]);
    window_.SetItemIndex(Control::DistanceUnitList, trip.lists[0]);
    window_.SetItemIndex(Control::Fuel1CostModeList, trip.lists[1]);
    window_.SetItemIndex(Control::Fuel2CostModeList, trip.lists[2]);
    // Replaces rather than appends, so answers left from an earlier trip can't serve this one. A
    // test that sets its own answers must do so after Enter.
    messages_.answers = trip.answers;
    window_.focus = Control::VehicleNamePanel;  // where no Apply leaves it
  }
  // Keeps just the first line of each message, which is what the tables spell out; other parts of
  // a message are not compared.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& m : messages_.shown) lines.push_back(m.line1);
    return lines;
  }

  // Members are built in the order written: model_ is handed store_ and the recorder's messages,
  // so both must stand above it. In reverse, model_ is destroyed before them.
  TempFolder folder_;
  MessageRecorder messages_;
  Settings::SettingsStore store_;
  Trip::TripModel model_{store_, messages_.messages};
  FakeMainWindow window_;
};

// TripFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TripCalculationTest : public TripFixture, public ::testing::WithParamInterface<TripCase> {};

// Runs one row through Apply. The checks are EXPECTs, so one run reports a wrong panel together
// with the messages and focus that may explain it.
TEST_P(TripCalculationTest, PanelsMessagesAndFocus) {
  const TripCase& trip = GetParam();
  Enter(trip);
  model_.ApplyClicked(window_);
  for (const auto& [panel, text] : trip.panels) {
    EXPECT_EQ(window_.Text(panel), text) << "panel " << static_cast<int>(panel);
  }
  EXPECT_EQ(Lines(), trip.messages);
  EXPECT_EQ(window_.focus, trip.focus);
  // Without this a row that expects a question would still pass on its panels if the code stopped
  // using the answer.
  EXPECT_TRUE(messages_.answers.empty()) << "a question expected was not asked";
}

// Adds a second tank of 60 litres beside the default 55. A trip on both fuels then has 115 litres,
// one on a single fuel the size of that fuel's tank.
void TwoTanks(Settings::SettingsRecord& c) {
  c.TankSize2 = Real48(60.0L);
}

// The result panels in the order of WorkedTrip::panels.
constexpr Control kResultPanels[] = {Control::TotalCostPanel,      Control::SavingPanel,
                                     Control::MilesPerGallonPanel, Control::MilesPerLitrePanel,
                                     Control::KmPerLitrePanel,     Control::CostPer100MilesPanel,
                                     Control::CostPer100KmPanel,   Control::MilesPerTankPanel,
                                     Control::KmPerTankPanel,      Control::TankLitresPanel};

// A trip worked out by hand as a row of the table: every panel shown, no
// message, the focus back in the distance box.
TripCase FromWorkedTrip(const WorkedTrip& worked) {
  // Fills the first three fields; messages, answers and focus keep the defaults of a run without
  // complaint.
  TripCase trip{worked.name, worked.typed, worked.lists};
  // With neither flag set `settings` stays null and Enter leaves the record alone. Code that calls
  // `settings` directly must therefore pick a trip that has one of the flags.
  if (worked.us_gallons || worked.second_tank) {
    // The flags are captured by value, so the finished row doesn't depend on `worked` being alive
    // when Enter calls the function.
    trip.settings = [us = worked.us_gallons,
                     two = worked.second_tank](Settings::SettingsRecord& c) {
      // Kind 1 is the US gallon of 3.785411784 litres; the default, 0, is the UK gallon of
      // 4.546092.
      if (us) c.GallonKind = 1;
      if (two) TwoTanks(c);
    };
  }
  // Pairs by index: worked.panels must have its texts in the order of kResultPanels, or a right
  // figure is compared with the wrong panel.
  for (std::size_t i = 0; i < std::size(kResultPanels); ++i) {
    trip.panels[kResultPanels[i]] = worked.panels[i];
  }
  return trip;
}

// The worked trip of that name.
TripCase WorkedTripNamed(std::string_view name) {
  for (const WorkedTrip& worked : TestingSupport::kWorkedTrips) {
    if (worked.name == name) return FromWorkedTrip(worked);
  }
  // A fatal assertion can't be used in a function that returns a value, so the failure is recorded
  // and an empty row returned. Its five boxes are empty strings rather than null pointers, so the
  // caller can still type them in.
  ADD_FAILURE() << "no worked trip " << name;
  return {"", {"", "", "", "", ""}};
}

// Takes WorkedTrip itself as the parameter and converts it in the test body, so the shared table
// can be used as it stands.
class WorkedTripTest : public TripFixture, public ::testing::WithParamInterface<WorkedTrip> {};

TEST_P(WorkedTripTest, EveryPanelAsWorkedOutByHand) {
  const TripCase trip = FromWorkedTrip(GetParam());
  // The map is keyed by panel, so a panel listed twice in kResultPanels would silently merge two
  // expectations into one. The count catches that before anything is compared.
  ASSERT_EQ(trip.panels.size(), 10u);
  Enter(trip);
  model_.ApplyClicked(window_);
  for (const auto& [panel, text] : trip.panels) {
    EXPECT_EQ(window_.Text(panel), text) << "panel " << static_cast<int>(panel);
  }
  EXPECT_EQ(Lines(), kNoMessages);
  EXPECT_EQ(window_.focus, Control::DistanceBox);
}

// GoogleTest builds the test name from this text, so the names in the table must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Trips, WorkedTripTest, ::testing::ValuesIn(TestingSupport::kWorkedTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a bound from its bytes, so the neighbours below differ from each other by exact units of
// the last place, with no decimal rounding in between.
Real48 Stored(std::array<std::uint8_t, 6> bytes) {
  return Real48::FromBytes(bytes);
}

// 320 miles on 40 litres is 8 miles a litre; 8 x 4.546092 = 36.368736 miles a
// UK gallon, whose nearest 6-byte real is 86 13 EE 95 79 11 (the stored UK
// gallon 83 13 EE 95 79 11 moved up three powers of two, so the product is
// exact). Its neighbours one unit of the last place below and above:
const Real48 kMpgOf320On40 = Stored({0x86, 0x13, 0xEE, 0x95, 0x79, 0x11});
// Only the lowest fraction byte differs, 12 against 13. Under exponent byte 86, 2^5, one unit of
// the last place is 2^(5 - 39) = 2^-34, about 5.8E-11, far below what the panel's 36.37 shows.
const Real48 kJustBelowMpgOf320On40 = Stored({0x86, 0x12, 0xEE, 0x95, 0x79, 0x11});
const Real48 kJustAboveMpgOf320On40 = Stored({0x86, 0x14, 0xEE, 0x95, 0x79, 0x11});
// One unit of the last place below 2 and above 0.5, the default cost bounds.
const Real48 kJustBelowTwo = Stored({0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
// Exponent byte 80 is 128 - 129 = -1, so the number is 0.5 and its lowest fraction bit adds 2^-1 x
// 2^-39 = 2^-40.
const Real48 kJustAboveHalf = Stored({0x80, 0x01, 0x00, 0x00, 0x00, 0x00});

// Savings rest on the default pump price of 1.5: 40 litres of fuel 2 for nothing save 60, and 10
// litres for 15.004 save -0.004, shown as -0.00. At a price of 2, 10000 litres for 7654.322 save
// 12345.678, shown to six digits as 12,345.70. In the row with 0.03 litres of each fuel, both
// amounts together pass the check that 0.04 alone fails, yet 586,667 is 320 / 0.03 x 55: fuel 2 is
// not counted in.
INSTANTIATE_TEST_SUITE_P(
    Trips, TripCalculationTest,
    ::testing::Values(
        TripCase{"DistanceOfFiveHundredthsPasses",
                 {"0.05", "40", "60", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::MilesPerLitrePanel, "0.00"}},
                 {"Fuel MPG is below Expected Range."}},
        TripCase{"DistanceBelowFiveHundredthsFails",
                 {"0.049", "40", "60", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::TotalCostPanel, "0"}, {Control::MilesPerGallonPanel, "0"}},
                 {"No - Trip Distance - Entered."},
                 Control::DistanceBox},
        TripCase{"EmptyDistanceBecomesZeroAndFails",
                 {"", "40", "60", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::DistanceBox, "0"}},
                 {"No - Trip Distance - Entered."},
                 Control::DistanceBox},
        TripCase{"NoFuelUsed",
                 {"320", "0", "0", "0.04", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {},
                 {"No - Fuel Used - Entered."},
                 Control::Fuel1LitresBox},
        TripCase{"CostWithoutFuelOneLitresTotalMode",
                 {"320", "0", "5", "40", "30"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {},
                 {"Zero - Fuel 1 Used - is not valid."},
                 Control::Fuel1LitresBox},
        TripCase{"CostWithoutFuelOneLitresPerLitreMode",
                 {"320", "0", "5", "40", "30"},
                 {0, 1, 0},
                 nullptr,
                 {},
                 {},
                 {"Zero - Fuel 1 Used - is not valid."},
                 Control::Fuel1LitresBox},
        TripCase{"CostWithoutFuelTwoLitres",
                 {"320", "40", "60", "0", "5"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {},
                 {"Zero - Fuel 2 Used - is not valid."},
                 Control::Fuel2LitresBox},
        TripCase{"ZeroCostAnsweredNo",
                 {"320", "40", "0", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {"No"},
                 {{Control::TotalCostPanel, "0.00"},
                  {Control::MilesPerTankPanel, "440"},
                  {Control::KmPerTankPanel, "708"},
                  {Control::TankLitresPanel, "55.00"},
                  {Control::MilesPerGallonPanel, "0"},
                  {Control::CostPer100KmPanel, "0"}},
                 {"Calculate with ZERO fuel cost ?."},
                 Control::Fuel1CostBox},
        TripCase{"ZeroCostWithoutFuelOneAnsweredNo",
                 {"310", "0", "0", "40", "0"},
                 {0, 0, 0},
                 nullptr,
                 {"No"},
                 {{Control::SavingPanel, "60.00"}},
                 {"Calculate with ZERO fuel cost ?."},
                 Control::Fuel2CostBox},
        TripCase{"ZeroCostAnsweredYes",
                 {"320", "40", "0", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {"Yes"},
                 {{Control::MilesPerGallonPanel, "36.37"},
                  {Control::CostPer100MilesPanel, "0.00"},
                  {Control::CostPer100KmPanel, "0.00"}},
                 {"Calculate with ZERO fuel cost ?.", "Fuel Cost is below Expected Range."}},
        TripCase{"AboveBothRanges",
                 {"500", "10", "30", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::MilesPerGallonPanel, "227.30"}},
                 {"Fuel MPG is above Expected Range.", "Fuel Cost is above Expected Range."}},
        TripCase{"CrossedBoundsGiveBothWarningsOfAPair",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) {
                   // A minimum above the maximum: 36.37 is over 30 and under 50, so both tests of
                   // the pair fire, the maximum's first. This shows that they are independent and
                   // not an either-or.
                   c.MinMpg = Real48(50.0L);
                   c.MaxMpg = Real48(30.0L);
                 },
                 {},
                 {},
                 {"Fuel MPG is above Expected Range.", "Fuel MPG is below Expected Range."}},
        // Each bound at equality (no warning: the tests are strict) and one
        // unit of the last place past it. 320 miles on 40 litres gives the
        // MPG above; 80 or 20 on 40 litres costs exactly 2 or 0.5 a litre.
        TripCase{"MpgEqualToItsMaximum",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MaxMpg = kMpgOf320On40; },
                 {},
                 {{Control::MilesPerGallonPanel, "36.37"}},
                 kNoMessages},
        TripCase{"MpgJustAboveItsMaximum",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MaxMpg = kJustBelowMpgOf320On40; },
                 {},
                 {},
                 {"Fuel MPG is above Expected Range."}},
        TripCase{"MpgEqualToItsMinimum",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MinMpg = kMpgOf320On40; },
                 {},
                 {},
                 kNoMessages},
        TripCase{"MpgJustBelowItsMinimum",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MinMpg = kJustAboveMpgOf320On40; },
                 {},
                 {},
                 {"Fuel MPG is below Expected Range."}},
        TripCase{"CostPerLitreEqualToItsMaximum",
                 {"320", "40", "80", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::TotalCostPanel, "80.00"}},
                 kNoMessages},
        TripCase{"CostPerLitreJustAboveItsMaximum",
                 {"320", "40", "80", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MaxCost = kJustBelowTwo; },
                 {},
                 {},
                 {"Fuel Cost is above Expected Range."}},
        TripCase{"CostPerLitreEqualToItsMinimum",
                 {"320", "40", "20", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::TotalCostPanel, "20.00"}},
                 kNoMessages},
        TripCase{"CostPerLitreJustBelowItsMinimum",
                 {"320", "40", "20", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.MinCost = kJustAboveHalf; },
                 {},
                 {},
                 {"Fuel Cost is below Expected Range."}},
        // Each fuel's cost is read in the mode of its own list: 30 litres at
        // 1.5 a litre is 45, 20 litres for 16 in all is 16; saving 45 x 20 / 30 - 16.
        TripCase{"FuelOnePerLitreFuelTwoTotal",
                 {"320", "30", "1.5", "20", "16"},
                 {0, 1, 0},
                 nullptr,
                 {},
                 {{Control::TotalCostPanel, "61.00"}, {Control::SavingPanel, "14.00"}},
                 kNoMessages},
        TripCase{"FuelOneTotalFuelTwoPerLitre",
                 {"320", "30", "45", "20", "0.8"},
                 {0, 0, 1},
                 nullptr,
                 {},
                 {{Control::TotalCostPanel, "61.00"}, {Control::SavingPanel, "14.00"}},
                 kNoMessages},
        // A question closed without its buttons gives the previous answer,
        // none before the first question: only "No" stops, so the run goes on.
        TripCase{"ZeroCostQuestionClosedWithoutAButton",
                 {"320", "40", "0", "0", "0"},
                 {0, 0, 0},
                 nullptr,
                 {""},
                 {{Control::MilesPerGallonPanel, "36.37"},
                  {Control::CostPer100MilesPanel, "0.00"},
                  {Control::CostPer100KmPanel, "0.00"}},
                 {"Calculate with ZERO fuel cost ?.", "Fuel Cost is below Expected Range."}},
        TripCase{"NoTankSizesUseTankOneAlone",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) {
                   // With one fuel in use tank 1's size is taken as it is, so zero litres give
                   // zero miles a tank. Apply still finishes without a message.
                   c.TankSize1 = Real48(0.0L);
                   c.TankSize2 = Real48(0.0L);
                 },
                 {},
                 {{Control::MilesPerTankPanel, "0"},
                  {Control::KmPerTankPanel, "0"},
                  {Control::TankLitresPanel, "0.00"}}},
        TripCase{"TwoTanksBothFuelsNearZeroTakeTankOne",
                 {"320", "0.03", "0", "0.03", "0"},
                 {0, 0, 0},
                 TwoTanks,
                 {"No"},
                 {{Control::TankLitresPanel, "55.00"}, {Control::MilesPerTankPanel, "586,667"}},
                 {"Calculate with ZERO fuel cost ?."},
                 Control::Fuel2CostBox},
        TripCase{"TwoTanksFuelTwoOnlyTakesTankTwo",
                 {"310", "0", "0", "40", "30"},
                 {0, 0, 0},
                 TwoTanks,
                 {},
                 {{Control::TankLitresPanel, "60.00"}, {Control::MilesPerTankPanel, "465"}}},
        TripCase{"TwoTanksFuelOneOnlyTakesTankOne",
                 {"320", "40", "60", "0", "0"},
                 {0, 0, 0},
                 TwoTanks,
                 {},
                 {{Control::TankLitresPanel, "55.00"}, {Control::MilesPerTankPanel, "440"}}},
        TripCase{"SavingOfTwelveThousandHasPrecisionSix",
                 {"3000", "0", "0", "10000", "7654.322"},
                 {0, 0, 0},
                 [](Settings::SettingsRecord& c) { c.PumpPrice = Real48(2.0L); },
                 {},
                 {{Control::SavingPanel, "12,345.70"}},
                 {"Fuel MPG is below Expected Range."}},
        TripCase{"TinyNegativeSavingKeepsItsSign",
                 {"300", "0", "0", "10", "15.004"},
                 {0, 0, 0},
                 nullptr,
                 {},
                 {{Control::SavingPanel, "-0.00"}},
                 {"Fuel MPG is above Expected Range."}},
        TripCase{
            "LargeTanksHaveGroupedSizes",
            {"320", "20", "30", "20", "20"},
            {0, 0, 0},
            [](Settings::SettingsRecord& c) {
              // Both fuels are used, so the tanks add up: 2 x 9999.99 = 19999.98, which six
              // significant digits turn into 20,000.00. At 8 miles a litre the range is 159999.84,
              // shown as 160,000.
              c.TankSize1 = Real48(9999.99L);
              c.TankSize2 = Real48(9999.99L);
            },
            {},
            {{Control::TankLitresPanel, "20,000.00"}, {Control::MilesPerTankPanel, "160,000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests that look past the window at the figures the model keeps, or at what a run leaves behind
// when it stops half way or follows another.
class ApplyStateTest : public TripFixture {};

// The first trip saves 40 x 1.5 - 30 = 30. The second uses fuel 1 alone, for which no saving is
// worked out, so both the panel and the stored figure must keep the 30.
TEST_F(ApplyStateTest, TheSavingCarriesOverWhenFuelTwoIsNotUsed) {
  Enter(WorkedTripNamed("FuelTwoOnly"));
  model_.ApplyClicked(window_);
  // Fatal, because the comparison after the second trip means nothing unless the first one really
  // left 30 here.
  ASSERT_EQ(window_.Text(Control::SavingPanel), "30.00");
  Enter(WorkedTripNamed("FuelOneOnly"));
  model_.ApplyClicked(window_);
  EXPECT_EQ(window_.Text(Control::SavingPanel), "30.00");
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().CostSaving), 30.0L);
}

TEST_F(ApplyStateTest, AnInputCheckKeepsTheValuesAsTyped) {
  Enter({"", {"100", "0", "5", "0", "0"}, {1, 1, 0}});
  model_.ApplyClicked(window_);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TripMiles), 100.0L)
      << "not yet converted";
  // Still the price typed. Made into a total it would be 5 x 0 litres = 0.
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().Fuel1Cost), 5.0L);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TankTotalLitres), 55.0L);
  // The range is worked out after the checks, so it has not been touched.
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().MaxMilesPerTank), 0.0L);
}

// A platform error ends Apply where it is raised: what came before it is
// shown, nothing after it.
TEST_F(ApplyStateTest, AnOverflowAfterTheMilesPerTankLeavesThemShown) {
  // 55 litres from a 55 litre tank make the range equal to the distance, 1.5E38 miles, which still
  // fits below 2^127, about 1.7E38. In kilometres it is 2.4E38, which does not, so the run breaks
  // exactly between the two panels.
  Enter({"", {"1.5e38", "55", "60", "0", "0"}});
  EXPECT_THROW(model_.ApplyClicked(window_), Runtime::EOverflow);
  EXPECT_EQ(window_.Text(Control::TotalCostPanel), "60.00");
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "55.00");
  EXPECT_EQ(window_.Text(Control::MilesPerTankPanel), "1.5E38");
  // The text from before Apply: the panel is not cleared when its figure can't be stored.
  EXPECT_EQ(window_.Text(Control::KmPerTankPanel), "0");
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TotalCost), 60.0L);
  EXPECT_EQ(window_.focus, Control::VehicleNamePanel) << "the focus did not move";
  EXPECT_TRUE(messages_.shown.empty());
}

// Tank 1 is set to zero so that the range is 0 miles and can't overflow first. The run then gets
// as far as the zero cost question, and only after "Yes" does 1E38 / 0.05 = 2E39 miles a litre
// exceed the real.
TEST_F(ApplyStateTest, AnOverflowOfTheEconomyComesAfterTheAnswerYes) {
  Enter({"", {"1e38", "0.05", "0", "0", "0"}, {0, 0, 0}, [](Settings::SettingsRecord& c) {
           c.TankSize1 = Real48();
         }});
  // Has to follow Enter, which has just replaced the answers with the row's empty list.
  messages_.answers = {"Yes"};
  EXPECT_THROW(model_.ApplyClicked(window_), Runtime::EOverflow);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Calculate with ZERO fuel cost ?."});
  // The answer was taken, which shows that the question came before the error.
  EXPECT_TRUE(messages_.answers.empty());
  EXPECT_EQ(window_.Text(Control::TotalCostPanel), "0.00");
  EXPECT_EQ(window_.Text(Control::MilesPerGallonPanel), "0");
  EXPECT_EQ(window_.focus, Control::VehicleNamePanel) << "the focus did not move";
  // A run that ends in an error publishes no results, even though the total cost is already on its
  // panel.
  EXPECT_FALSE(model_.Results().has_value());
}

// Gives the stored bytes in the form the expected strings use, upper case with single spaces.
// Comparing bytes and not decimals catches a difference of one unit of the last place.
std::string Hex(Real48 value) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : value.Bytes()) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  text.pop_back();
  return text;
}

// The trip is 500 km with 30 litres at 1.5 and 20 litres at 0.8, on two tanks. The factor's last
// digits matter: the two candidates differ by about 1E-6, which no panel shows.
TEST_F(ApplyStateTest, KilometresAreConvertedWithTheEightDecimalFactor) {
  Enter(WorkedTripNamed("BothFuelsKilometresPricesPerLitreTwoTanks"));
  model_.ApplyClicked(window_);
  // 500 x 0.62137119 = 310.685595 exactly; its nearest 6-byte real. With
  // 1 / 1.609344 (310.6855961...) it would be 89 16 9D C1 57 1B.
  EXPECT_EQ(Hex(model_.Figures().TripMiles), "89 B4 93 C1 57 1B");
  // Says the same as the bytes in readable form. One unit of the last place here is 2^-31, about
  // 4.7E-10, so the tolerance admits the rounding but not the other factor.
  EXPECT_NEAR(static_cast<double>(model_.Figures().TripMiles), 310.685595, 1e-9);
  // The figures hold totals after a run, not the prices typed: 30 x 1.5 = 45 and, below, 20 x 0.8
  // = 16.
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().Fuel1Cost), 45.0L);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().Fuel2Cost), 16.0L);
}

// A trip whose figures are each one exact product or quotient of the inputs
// and the constants, so that each stored figure is the nearest 6-byte real of
// that exact value: 320 miles, 40 litres for 64 in all.
struct StoredCase {
  // Becomes part of the test's name, so letters and digits only.
  const char* name;
  // Written to GallonKind as it stands: 0 for UK and 1 for US gallons.
  std::uint16_t gallon_kind;
  // Each entry names a figure by pointer to member and gives its six bytes as Hex prints them, so
  // one loop can check any choice of figures.
  std::vector<std::pair<Real48 Trip::TripFigures::*, const char*>> bytes;
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredFiguresTest : public TripFixture, public ::testing::WithParamInterface<StoredCase> {};

// Rounding more than once on the way could miss the nearest real by a unit, and then the bytes
// would differ. The inputs are chosen so that each figure takes a single rounding from an exact
// value.
TEST_P(StoredFiguresTest, EachIsTheNearestRealOfTheExactResult) {
  const StoredCase& c = GetParam();
  // Capturing by reference is enough: Enter calls the function before it returns, while the
  // parameter is alive.
  Enter({"", {"320", "40", "64", "0", "0"}, {0, 0, 0}, [&](Settings::SettingsRecord& config) {
           config.GallonKind = c.gallon_kind;
         }});
  model_.ApplyClicked(window_);
  // 36.37 or 30.28 a gallon and 64 / 40 = 1.6 a litre lie inside the default ranges, so a message
  // here means that the run did not go as the table assumes.
  ASSERT_TRUE(messages_.shown.empty());
  for (const auto& [member, bytes] : c.bytes) {
    EXPECT_EQ(Hex(model_.Figures().*member), bytes)
        << static_cast<double>(model_.Figures().*member);
  }
}

using Figures = Trip::TripFigures;

// 64 for 320 miles is 20 per 100 miles: 1.25 x 2^4, hence exponent byte 85 and fraction byte 20.
// The US row repeats the cost per 100 km with the same bytes as the UK row, to show that the
// gallon does not enter into it.
INSTANTIATE_TEST_SUITE_P(
    Trips, StoredFiguresTest,
    ::testing::Values(
        StoredCase{"UkGallons",
                   0,
                   {
                       {&Figures::MilesPerLitre, "84 00 00 00 00 00"},  // 8
                       // 8 x 4.546092; with 4.54609 it would be 86 56 BC 91 79 11.
                       {&Figures::MilesPerGallon, "86 13 EE 95 79 11"},
                       {&Figures::KmPerLitre, "84 02 F4 FB FE 4D"},       // 8 x 1.609344
                       {&Figures::CostPer100Miles, "85 00 00 00 00 20"},  // 20
                       // 20 / 1.609344; 20 x 0.62137119 would be 84 A9 56 BA D6 46.
                       {&Figures::CostPer100Km, "84 AB 62 BA D6 46"},
                       {&Figures::MaxMilesPerTank, "89 00 00 00 00 5C"},  // 440
                       {&Figures::MaxKmPerTank, "8A B2 85 20 07 31"},     // 440 x 1.609344
                   }},
        StoredCase{"UsGallons",
                   1,
                   {
                       {&Figures::MilesPerGallon, "85 8B C9 2F 44 72"},  // 8 x 3.785411784
                       {&Figures::CostPer100Km, "84 AB 62 BA D6 46"},
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored total and the panel part ways here. With both sizes zero the total falls back to 55,
// while the panel shows tank 1's own size of zero, although both fuels are used.
TEST_F(ApplyStateTest, BothTankSizesZeroFallBackToFiftyFiveLitresInTheTotal) {
  Enter({"", {"320", "20", "30", "20", "20"}, {0, 0, 0}, [](Settings::SettingsRecord& c) {
           c.TankSize1 = Real48();
           c.TankSize2 = Real48();
         }});
  model_.ApplyClicked(window_);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TankTotalLitres), 55.0L);
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "0.00") << "one tank: tank 1's size is shown";
}

// Boxes are read in order, and a bad text stops the reading there: figures from the boxes before
// it are new, those from it on are old.
TEST_F(ApplyStateTest, TextThatIsNotANumberEndsTheRunAfterTheBoxesBeforeIt) {
  Enter({"", {"320", "", "abc", "0", "0"}});
  // A value that the trip does not contain, planted so that "left alone" can be told from "set to
  // zero" after the error.
  model_.Figures().Fuel1Cost = Real48(7.0L);
  try {
    model_.ApplyClicked(window_);
    // Reached just when Apply returns normally. Being fatal, it also skips the checks below, which
    // assume that the error was raised.
    FAIL() << "no error raised";
  } catch (const Runtime::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(window_.Text(Control::Fuel1LitresBox), "0") << "empty boxes are filled first";
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TripMiles), 320.0L);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().Fuel1Cost), 7.0L);
  // No panel is written before all the boxes have been read.
  EXPECT_EQ(window_.Text(Control::TotalCostPanel), "0");
  EXPECT_TRUE(messages_.shown.empty());
}

// 2E38 is a valid number in extended but lies above 2^127, about 1.7E38, so it fails on being
// stored and not on being parsed. The box is the last one read, and the litres before it are
// already in the figures.
TEST_F(ApplyStateTest, ANumberTooLargeForTheRealOverflows) {
  Enter({"", {"320", "40", "60", "1", "2e38"}});
  EXPECT_THROW(model_.ApplyClicked(window_), Runtime::EOverflow);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().Fuel2Litres), 1.0L);
}

// The counterpart of Enter for WorkOutTrip, which takes its input as a value and needs no window.
// Boxes and lists have the same order as in TripCase.
Trip::TripInputs InputsOf(std::array<const char*, 5> boxes, std::array<int, 3> lists) {
  Trip::TripInputs inputs;
  for (std::size_t i = 0; i < 5; ++i) inputs.boxes[i] = boxes[i];
  inputs.distance_unit = lists[0];
  inputs.fuel1_cost_mode = lists[1];
  inputs.fuel2_cost_mode = lists[2];
  return inputs;
}

// Calls the calculation directly with figures and settings of its own, without model, window or
// store, and expects the texts that Apply would show.
TEST(WorkOutTripTest, WorksOnTheFiguresAndSettingsItIsHanded) {
  const TripCase trip = WorkedTripNamed("FuelOneOnlyUsGallons");
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  // Called without a null check: this trip uses US gallons, so FromWorkedTrip has given it a
  // function. An empty one would throw std::bad_function_call.
  trip.settings(settings);

  const Trip::TripOutcome outcome =
      Trip::WorkOutTrip(InputsOf(trip.boxes, trip.lists), Trip::TripFigures{}, settings);

  // get_if gives null when the outcome holds another alternative, so a failed check or a question
  // ends the test at the assertion below and not in an exception.
  const auto* results = std::get_if<Trip::TripResults>(&outcome.then);
  ASSERT_NE(results, nullptr);
  // Starts from what the window would hold. The outcome lists just the panels to write, and a trip
  // without fuel 2 leaves the saving out, while the worked trip expects all ten.
  std::map<Control, std::string> shown = {{Control::SavingPanel, "0"}};  // fuel 2 leaves it
  // The panels come in two groups, those shown before the run decides how to go on and those that
  // belong to the results. Merged in that order they give the final window.
  for (const Trip::PanelText& p : outcome.panels) shown[p.panel] = p.text;
  for (const Trip::PanelText& p : results->panels) shown[p.panel] = p.text;
  for (const auto& [panel, text] : trip.panels) {
    // A panel missing from both groups comes out of operator[] as an empty text, so it fails the
    // comparison and is not passed over.
    EXPECT_EQ(shown[panel], text) << "panel " << static_cast<int>(panel);
  }
  EXPECT_EQ(static_cast<Runtime::Extended>(results->figures.MilesPerLitre), 8.0L);
  EXPECT_EQ(Hex(results->figures.MilesPerGallon), "85 8B C9 2F 44 72");  // 8 x 3.785411784
  EXPECT_TRUE(results->mpg_warnings.empty());
  EXPECT_TRUE(results->cost_warnings.empty());
  EXPECT_FALSE(results->error);
}

// WorkOutTrip as a table: what is typed, selected and set, and the outcome
// worked out by hand: the panels shown first, then how Apply goes on.
enum class Then { PlatformError, FailedCheck, ZeroCostQuestion, Results };

// One row for WorkOutTrip. `then` says which of the fields after it count: `check` for a failed
// check, `focus` and the results for the question, the results alone for a finished trip. The
// others keep their defaults and are not looked at.
struct OutcomeCase {
  const char* name;
  std::array<const char*, 5> boxes;
  std::array<int, 3> lists;
  std::function<void(Settings::SettingsRecord&)> settings;
  // A list and not a map, compared whole: a missing or extra panel or a different order fails the
  // row.
  std::vector<Trip::PanelText> panels;
  Then then;
  // FailedCheck: the check; ZeroCostQuestion: `focus` after "No".
  Trip::FailedCheck check = {};
  // Where the focus must go if the user declines. The calculation only reports it; moving the
  // focus is left to the caller.
  Control focus = Control::DistanceBox;
  // Results, or what "Yes" to the question leads to.
  std::vector<Trip::PanelText> results = {};
  std::vector<std::string> mpg_warnings = {};
  std::vector<std::string> cost_warnings = {};
  // The results hold an overflow in place of figures. It travels inside them as an exception
  // pointer, so it can wait behind an unanswered question.
  bool results_overflow = false;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// Needs no TripFixture, as WorkOutTrip works on values alone.
class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// Shared by the two outcomes that carry results: a finished trip, and the part of a question that
// applies after "Yes".
void ExpectResults(const OutcomeCase& c, const Trip::TripResults& results) {
  if (c.results_overflow) {
    // The pointer must be tested first, since rethrowing a null exception pointer is undefined.
    ASSERT_TRUE(results.error);
    EXPECT_THROW(std::rethrow_exception(results.error), Runtime::EOverflow);
    // An error leaves no half-filled list of economy panels: either all the figures are there or
    // none.
    EXPECT_TRUE(results.panels.empty());
    return;
  }
  EXPECT_FALSE(results.error);
  EXPECT_EQ(results.panels, c.results);
  EXPECT_EQ(results.mpg_warnings, c.mpg_warnings);
  EXPECT_EQ(results.cost_warnings, c.cost_warnings);
}

// Starts from default settings and empty figures in each row, so rows can't influence one another.
// The panels are compared before the outcome's kind, as they are due on screen whatever follows.
TEST_P(OutcomeTest, PanelsThenWhatFollows) {
  const OutcomeCase& c = GetParam();
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  if (c.settings) c.settings(settings);
  const Trip::TripOutcome outcome =
      Trip::WorkOutTrip(InputsOf(c.boxes, c.lists), Trip::TripFigures{}, settings);
  EXPECT_EQ(outcome.panels, c.panels);
  // Compares the enum with the variant's index, so the enumerators of Then must keep the order of
  // the variant's alternatives. The assertion is fatal because std::get on another alternative
  // below would throw std::bad_variant_access.
  ASSERT_EQ(outcome.then.index(), static_cast<std::size_t>(c.then));
  switch (c.then) {
    case Then::PlatformError:
      EXPECT_THROW(std::rethrow_exception(std::get<std::exception_ptr>(outcome.then)),
                   Runtime::EOverflow);
      break;
    case Then::FailedCheck:
      EXPECT_EQ(std::get<Trip::FailedCheck>(outcome.then), c.check);
      break;
    case Then::ZeroCostQuestion: {
      // The calculation can't ask, so it hands back both branches at once: the focus for "No", and
      // the results for "Yes", already worked out.
      const auto& question = std::get<Trip::ZeroCostQuestion>(outcome.then);
      EXPECT_EQ(question.focus_after_no, c.focus);
      ExpectResults(c, question.after_yes);
      break;
    }
    case Then::Results:
      ExpectResults(c, std::get<Trip::TripResults>(outcome.then));
      break;
  }
}

using P = Trip::PanelText;
// Stands in the rows with a failed check: the checks come before any panel is written, so the
// window keeps its old texts.
const std::vector<P> kNoPanels;

// The figures of the worked trips (support/worked_trips.h); the others:
// zero cost, 320 miles on 40 litres: 8 a litre, 0 per 100 miles, 0 a litre
// below the 0.5 expected. 500 miles on 10 litres for 30: 50 x 4.546092 =
// 227.30 a gallon above 40, 3 a litre above 2. 1.5E38 miles on 55 litres of
// a 55 litre tank: 1.5E38 miles a tank, whose kilometres no 6-byte real holds.
// 1E38 miles on 0.05 litres with no tanks: 0 miles a tank, 2E39 a litre.
INSTANTIATE_TEST_SUITE_P(
    Trips, OutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "FuelOneOnly",
            {"320", "40", "60", "0", "0"},
            {0, 0, 0},
            nullptr,
            {P{Control::TotalCostPanel, "60.00"}, P{Control::TankLitresPanel, "55.00"},
             P{Control::MilesPerTankPanel, "440"}, P{Control::KmPerTankPanel, "708"}},
            Then::Results,
            {},
            {},
            {P{Control::MilesPerGallonPanel, "36.37"}, P{Control::MilesPerLitrePanel, "8.00"},
             P{Control::KmPerLitrePanel, "12.87"}, P{Control::CostPer100MilesPanel, "18.75"},
             P{Control::CostPer100KmPanel, "11.65"}}},
        OutcomeCase{
            "BothFuelsKilometresPricesPerLitreTwoTanks",
            {"500", "30", "1.5", "20", "0.8"},
            {1, 1, 1},
            TwoTanks,
            {P{Control::TotalCostPanel, "61.00"}, P{Control::SavingPanel, "14.00"},
             P{Control::TankLitresPanel, "115.00"}, P{Control::MilesPerTankPanel, "715"},
             P{Control::KmPerTankPanel, "1,150"}},
            Then::Results,
            {},
            {},
            {P{Control::MilesPerGallonPanel, "28.25"}, P{Control::MilesPerLitrePanel, "6.21"},
             P{Control::KmPerLitrePanel, "10.00"}, P{Control::CostPer100MilesPanel, "19.63"},
             P{Control::CostPer100KmPanel, "12.20"}}},
        OutcomeCase{
            "FuelTwoOnly",
            {"310", "0", "0", "40", "30"},
            {0, 0, 0},
            nullptr,
            {P{Control::TotalCostPanel, "30.00"}, P{Control::SavingPanel, "30.00"},
             P{Control::TankLitresPanel, "55.00"}, P{Control::MilesPerTankPanel, "426"},
             P{Control::KmPerTankPanel, "686"}},
            Then::Results,
            {},
            {},
            {P{Control::MilesPerGallonPanel, "35.23"}, P{Control::MilesPerLitrePanel, "7.75"},
             P{Control::KmPerLitrePanel, "12.47"}, P{Control::CostPer100MilesPanel, "9.68"},
             P{Control::CostPer100KmPanel, "6.01"}}},
        OutcomeCase{
            "AboveBothRanges",
            {"500", "10", "30", "0", "0"},
            {0, 0, 0},
            nullptr,
            {P{Control::TotalCostPanel, "30.00"}, P{Control::TankLitresPanel, "55.00"},
             P{Control::MilesPerTankPanel, "2,750"}, P{Control::KmPerTankPanel, "4,426"}},
            Then::Results,
            {},
            {},
            {P{Control::MilesPerGallonPanel, "227.30"}, P{Control::MilesPerLitrePanel, "50.00"},
             P{Control::KmPerLitrePanel, "80.47"}, P{Control::CostPer100MilesPanel, "6.00"},
             P{Control::CostPer100KmPanel, "3.73"}},
            {"Fuel MPG is above Expected Range."},
            {"Fuel Cost is above Expected Range."}},
        OutcomeCase{"DistanceBelowFiveHundredths",
                    {"0.049", "40", "60", "0", "0"},
                    {0, 0, 0},
                    nullptr,
                    kNoPanels,
                    Then::FailedCheck,
                    {"No - Trip Distance - Entered.", Control::DistanceBox}},
        OutcomeCase{"NoFuelUsed",
                    {"320", "0", "0", "0.04", "0"},
                    {0, 0, 0},
                    nullptr,
                    kNoPanels,
                    Then::FailedCheck,
                    {"No - Fuel Used - Entered.", Control::Fuel1LitresBox}},
        OutcomeCase{"CostWithoutFuelOneLitres",
                    {"320", "0", "5", "40", "30"},
                    {0, 1, 0},
                    nullptr,
                    kNoPanels,
                    Then::FailedCheck,
                    {"Zero - Fuel 1 Used - is not valid.", Control::Fuel1LitresBox}},
        OutcomeCase{"CostWithoutFuelTwoLitres",
                    {"320", "40", "60", "0", "5"},
                    {0, 0, 0},
                    nullptr,
                    kNoPanels,
                    Then::FailedCheck,
                    {"Zero - Fuel 2 Used - is not valid.", Control::Fuel2LitresBox}},
        OutcomeCase{
            "ZeroCostAsksWithTheRangeShown",
            {"320", "40", "0", "0", "0"},
            {0, 0, 0},
            nullptr,
            {P{Control::TotalCostPanel, "0.00"}, P{Control::TankLitresPanel, "55.00"},
             P{Control::MilesPerTankPanel, "440"}, P{Control::KmPerTankPanel, "708"}},
            Then::ZeroCostQuestion,
            {},
            Control::Fuel1CostBox,
            {P{Control::MilesPerGallonPanel, "36.37"}, P{Control::MilesPerLitrePanel, "8.00"},
             P{Control::KmPerLitrePanel, "12.87"}, P{Control::CostPer100MilesPanel, "0.00"},
             P{Control::CostPer100KmPanel, "0.00"}},
            {},
            {"Fuel Cost is below Expected Range."}},
        OutcomeCase{
            "ZeroCostWithoutFuelOneFocusesFuelTwosCost",
            {"310", "0", "0", "40", "0"},
            {0, 0, 0},
            nullptr,
            {P{Control::TotalCostPanel, "0.00"}, P{Control::SavingPanel, "60.00"},
             P{Control::TankLitresPanel, "55.00"}, P{Control::MilesPerTankPanel, "426"},
             P{Control::KmPerTankPanel, "686"}},
            Then::ZeroCostQuestion,
            {},
            Control::Fuel2CostBox,
            {P{Control::MilesPerGallonPanel, "35.23"}, P{Control::MilesPerLitrePanel, "7.75"},
             P{Control::KmPerLitrePanel, "12.47"}, P{Control::CostPer100MilesPanel, "0.00"},
             P{Control::CostPer100KmPanel, "0.00"}},
            {},
            {"Fuel Cost is below Expected Range."}},
        OutcomeCase{"OverflowAfterTheMilesPerTankWereShown",
                    {"1.5e38", "55", "60", "0", "0"},
                    {0, 0, 0},
                    nullptr,
                    {P{Control::TotalCostPanel, "60.00"}, P{Control::TankLitresPanel, "55.00"},
                     P{Control::MilesPerTankPanel, "1.5E38"}},
                    Then::PlatformError},
        OutcomeCase{"OverflowOfTheEconomyComesAfterTheQuestion",
                    {"1e38", "0.05", "0", "0", "0"},
                    {0, 0, 0},
                    [](Settings::SettingsRecord& c) { c.TankSize1 = Real48(); },
                    {P{Control::TotalCostPanel, "0.00"}, P{Control::TankLitresPanel, "0.00"},
                     P{Control::MilesPerTankPanel, "0"}, P{Control::KmPerTankPanel, "0"}},
                    Then::ZeroCostQuestion,
                    {},
                    Control::Fuel1CostBox,
                    {},
                    {},
                    {},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same stop at the third box as in the Apply test, seen in the returned value: the outcome
// carries the figures as far as they were read, so the caller can keep them even when the run ends
// in an error.
TEST(WorkOutTripTest, TextThatIsNotANumberKeepsTheBoxesBeforeIt) {
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  Trip::TripFigures before{};
  // Differs from anything typed, so finding it again in the outcome proves that the old cost was
  // carried over.
  before.Fuel1Cost = Real48(7.0L);
  const Trip::TripOutcome outcome =
      Trip::WorkOutTrip(InputsOf({"320", "40", "abc", "0", "0"}, {0, 0, 0}), before, settings);
  // Index 0 is the exception pointer. The check must be fatal, as the std::get below relies on it.
  ASSERT_EQ(outcome.then.index(), 0u);
  try {
    std::rethrow_exception(std::get<std::exception_ptr>(outcome.then));
  } catch (const Runtime::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_TRUE(outcome.panels.empty());
  EXPECT_EQ(static_cast<Runtime::Extended>(outcome.figures.TripMiles), 320.0L);
  EXPECT_EQ(static_cast<Runtime::Extended>(outcome.figures.Fuel1Litres), 40.0L);
  EXPECT_EQ(static_cast<Runtime::Extended>(outcome.figures.Fuel1Cost), 7.0L);
}

// Each call starts from the same earlier figures, which are passed in and not changed, so the two
// trips can't affect each other as successive Apply calls would.
TEST(WorkOutTripTest, TheSavingCarriesOverOnlyWhileFuelTwoIsNotUsed) {
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  Trip::TripFigures before{};
  // Neither trip works out a saving of 12, so this value in the result can only have come from the
  // earlier figures.
  before.CostSaving = Real48(12.0L);
  const auto saving = [&](std::array<const char*, 5> boxes) {
    return static_cast<Runtime::Extended>(
        Trip::WorkOutTrip(InputsOf(boxes, {0, 0, 0}), before, settings).figures.CostSaving);
  };
  EXPECT_EQ(saving({"320", "40", "60", "0", "0"}), 12.0L);
  EXPECT_EQ(saving({"310", "0", "0", "40", "30"}), 30.0L);  // 1.5 x 40 - 30
}

// The filter judges the text as it would be after the key: 9999 and a 9 make 99999, within the
// limit of 99999.99, while 99999 and a 9 make 999999. A refused key is set to 0; backspace, 8,
// passes unchanged.
TEST(FilterTripKeyTest, DigitsUpToTheMainWindowLimit) {
  MessageRecorder recorder;  // takes the beeps
  struct Case {
    const char* box;
    char32_t key;
    char32_t result;
  };
  for (const Case c :
       {Case{"9999", '9', '9'}, Case{"99999", '9', 0}, Case{"12", 'a', 0}, Case{"12", 8, 8}}) {
    // A copy, since the filter writes its verdict into the key it is given, and the trace below
    // still needs the original.
    char32_t key = c.key;
    Trip::FilterTripKey(c.box, key);
    EXPECT_EQ(key, c.result) << c.box << " + " << static_cast<unsigned>(c.key);
  }
  // One beep for each of the two refused keys; accepted ones and backspace stay silent.
  EXPECT_EQ(recorder.beeps.size(), 2u);
}

// A paste into a main window box is judged whole by the key filter's
// rule, with the limit 99999.99 and the locale's decimal separator.
TEST(AcceptedTripTextTest, WholeTextsUpToTheMainWindowLimit) {
  struct Case {
    const char* decimal;
    const char* text;
    const char* held;  // nullptr: refused
  };
  // The limit applies to the value, so 99999.991 is refused for its last digit. Under a decimal
  // comma a point is accepted and turned into the comma, but a comma under a decimal point is
  // refused, and so is an exponent.
  for (const Case c :
       {Case{".", "99999.99", "99999.99"}, Case{".", "99999.991", nullptr},
        Case{".", "100000", nullptr}, Case{".", "1,5", nullptr}, Case{",", "1,5", "1,5"},
        Case{",", "1.5", "1,5"}, Case{",", "1e3", nullptr}}) {
    // Global state, set anew for each row because the separator decides both what is accepted and
    // the form of the text held.
    Runtime::FormatSettings().DecimalSeparator = c.decimal;
    const std::optional<std::string> held = Trip::AcceptedTripText(c.text);
    // A null `held` becomes an empty optional, which keeps "refused" apart from an accepted empty
    // text.
    EXPECT_EQ(held, c.held ? std::optional<std::string>(c.held) : std::nullopt)
        << c.text << " under \"" << c.decimal << '"';
  }
  // Puts the default format back, so that tests run later in the same process don't read and print
  // numbers with a decimal comma.
  Runtime::FormatSettings() = {};
}

// 0.05 has no exact binary form: its nearest 6-byte real is CC CCCC CCCD x 2^-44, slightly above
// it. Neither that value nor its negative lies strictly between the bounds, so exactly 0.05 typed
// in a box counts as an amount, while 0.049 does not.
TEST(IsNearZeroTest, BoundsAreStrictAndUseTheStoredValue) {
  EXPECT_FALSE(Trip::IsNearZero(Real48(0.05L)));
  EXPECT_FALSE(Trip::IsNearZero(Real48(-0.05L)));
  EXPECT_TRUE(Trip::IsNearZero(Real48(0.049L)));
  EXPECT_TRUE(Trip::IsNearZero(Real48(-0.049L)));
  EXPECT_TRUE(Trip::IsNearZero(Real48()));
}

}  // namespace
