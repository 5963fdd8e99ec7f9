/*
 * Drives the trip model from typed boxes to the text it puts on the clipboard, with a fake window,
 * recorded messages and a captured clipboard in place of the real ones. In most tests a trip is
 * applied first, which stores the figures; some figures or settings may then be overwritten, and a
 * Clip builds the report that is compared line by line. Settings written to the store are followed
 * by ShowSettings before a Clip relies on them. A few tests skip the window and call the report
 * builders, the padding helpers or the date formatter directly. A report has 15 lines for one fuel
 * and 20 for two, normally 30 characters wide.
 */
#include "core/trip/trip_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/desktop/clipboard.h"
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

// Passed to the report instead of today's date, so the first line can be compared as fixed text.
constexpr Runtime::Date kFifthOfMarch{2024, 3, 5};

// Returns the lines without their CR LF. Text after the last CR LF is not returned but fails the
// expectation, while empty text gives no lines and passes. The check is an EXPECT, so the caller
// still gets the lines found.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The search position is assigned inside the condition, and start then skips the two characters
  // of the line end. For "ab\r\ncd\r\n" it goes 0, 4, 8; 8 is also the size, so nothing is left
  // over.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line, the last too, ends in CR LF";
  return lines;
}

class ClipReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.Initialise(window_);
    // The handler holds a pointer to this fixture, so it must not outlive the test; TearDown
    // replaces it with an empty one.
    Runtime::SetClipboardHandler([this](const std::string& text) { clipboard_.push_back(text); });
  }
  void TearDown() override { Runtime::SetClipboardHandler({}); }

  // Types a trip into the boxes and applies it.
  void Apply(std::array<const char*, 5> boxes, std::array<int, 3> lists = {0, 0, 0}) {
    // The order here fixes the order of the five strings in each typed trip: distance, fuel 1
    // litres and cost, fuel 2 litres and cost.
    const Control ids[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                           Control::Fuel2LitresBox, Control::Fuel2CostBox};
    for (int i = 0; i < 5; ++i) window_.SetText(ids[i], boxes[i]);
    // The lists are distance unit, fuel 1 cost mode and fuel 2 cost mode. Apply sets them each
    // time, so a test that wants another selection at the Clip must make it after this call.
    window_.SetItemIndex(Control::DistanceUnitList, lists[0]);
    window_.SetItemIndex(Control::Fuel1CostModeList, lists[1]);
    window_.SetItemIndex(Control::Fuel2CostModeList, lists[2]);
    model_.ApplyClicked(window_);
  }
  // Sets up, types and applies the worked trip of that name.
  void ApplyWorkedTrip(std::string_view name) {
    for (const WorkedTrip& trip : TestingSupport::kWorkedTrips) {
      if (trip.name != name) continue;
      // Settings go in before the trip is typed, because the worked results depend on the gallon
      // and the tank. Trips that need neither change run on the settings already there.
      if (trip.us_gallons || trip.second_tank) {
        if (trip.us_gallons) store_.Record().GallonKind = 1;
        if (trip.second_tank) store_.Record().TankSize2 = Real48(60.0L);
        model_.ShowSettings(window_);
      }
      Apply(trip.typed, trip.lists);
      // Confirms that the trip really produced its known result before a test builds on it. ASSERT
      // and FAIL leave this helper alone; the calling test carries on.
      ASSERT_EQ(window_.Text(Control::MilesPerGallonPanel), trip.panels[2]);
      return;
    }
    FAIL() << "no worked trip " << name;
  }
  // Presses Clip and returns the newest clipboard text as lines. A refused Clip adds nothing, so
  // after an earlier success this would return the old text again; tests that expect a refusal
  // then empty clipboard_ first.
  std::vector<std::string> Clip() {
    model_.ClipClicked(window_, kFifthOfMarch);
    return clipboard_.empty() ? std::vector<std::string>{} : SplitLines(clipboard_.back());
  }

  TempFolder folder_;
  MessageRecorder messages_;
  Settings::SettingsStore store_;
  // Built from store_ and messages_, so it has to be declared after both; members are constructed
  // in declaration order and destroyed in reverse.
  Trip::TripModel model_{store_, messages_.messages};
  FakeMainWindow window_;
  std::vector<std::string> clipboard_;
};

TEST_F(ClipReportTest, TheOneFuelExampleCharacterForCharacter) {
  store_.Record().VehicleName.SetText("Van 2");
  store_.Record().TankSize1 = Real48(55.0L);
  model_.ShowSettings(window_);
  // The Apply has to come first: without shown results Clip refuses, and an Apply after the
  // assignments below would store its own figures over them.
  ApplyWorkedTrip("FuelOneOnly");
  model_.Figures().TripMiles = Real48(300.0L);
  model_.Figures().Fuel1Litres = Real48(40.0L);
  model_.Figures().Fuel1Cost = Real48(52.0L);
  // More decimals than the report prints, so rounding is checked too: 34.09569 appears as 34.10
  // and 663.8544 as 663.85.
  model_.Figures().MilesPerGallon = Real48(34.09569L);
  model_.Figures().MilesPerLitre = Real48(7.5L);
  model_.Figures().KmPerLitre = Real48(12.07008L);
  model_.Figures().CostPer100Miles = Real48(17.33333L);
  model_.Figures().CostPer100Km = Real48(10.77043L);
  model_.Figures().MaxMilesPerTank = Real48(412.5L);
  model_.Figures().MaxKmPerTank = Real48(663.8544L);

  model_.ClipClicked(window_, kFifthOfMarch);

  const std::string expected =
      "Van 2        Fuel: 05 Mar 2024\r\n"
      "----------- Totals -----------\r\n"
      "Display Currency:  UK Sterling\r\n"
      "Trip Miles:             300.00\r\n"
      "Tank Size Litres:        55.00\r\n"
      "Fuel Used Litres:        40.00\r\n"
      "Total Fuel Cost:         52.00\r\n"
      "---------- Results -----------\r\n"
      "Miles Per Gallon:        34.10\r\n"
      "Miles Per Litre:          7.50\r\n"
      "Kilometres Per Ltr:      12.07\r\n"
      "Cost Per 100 Miles:      17.33\r\n"
      "Cost Per 100 Kmtrs:      10.77\r\n"
      "Max Miles Per Tank:     412.50\r\n"
      "Max Kmtrs Per Tank:     663.85\r\n";
  ASSERT_EQ(clipboard_.size(), 1u);
  EXPECT_EQ(clipboard_[0], expected);
  // 15 lines of 30 characters, each with a two-character line end: 15 x 32 = 480.
  EXPECT_EQ(clipboard_[0].size(), 480u);
  EXPECT_EQ(model_.Report().text, expected);
  EXPECT_EQ(messages_.shown.back().line1, "Results copied to clipboard.");
  EXPECT_EQ(messages_.shown.back().line2, "OK");
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  EXPECT_EQ(static_cast<Runtime::Extended>(model_.Figures().TripMiles), 300.0L)
      << "nothing changed";
}

TEST_F(ClipReportTest, TheTwoFuelLayoutHasTwentyLinesOfThirty) {
  store_.Record().TankSize2 = Real48(60.0L);
  model_.ShowSettings(window_);
  // Cost mode 1 takes the cost as a price per litre: 30 x 1.5 = 45.00 and 20 x 0.8 = 16.00. The
  // saving of 14.00 equals 20 litres at 1.50, which is 30.00, less the 16.00. Combined, 500 miles
  // on 50 litres is 10 per litre, 61.00 over 500 miles is 12.20 per 100, and 115 litres of tank
  // reach 1,150 miles.
  Apply({"500", "30", "1.5", "20", "0.8"}, {0, 1, 1});
  const std::vector<std::string> expected = {"Mazda Bongo  Fuel: 05 Mar 2024",  //
                                             "----------- Totals -----------",  //
                                             "Display Currency:  UK Sterling",  //
                                             "Trip Miles:             500.00",  //
                                             "Total Tank Sizes:       115.00",  //
                                             "----------- Fuel 1 -----------",  //
                                             "Fuel Used Litres:        30.00",  //
                                             "Fuel Cost 1:             45.00",  //
                                             "----------- Fuel 2 -----------",  //
                                             "Fuel Used Litres:        20.00",  //
                                             "Fuel Cost 2:             16.00",  //
                                             "Cost Saving:             14.00",  //
                                             "------ Combined Results ------",  //
                                             "Miles Per Gallon:        45.46",  //
                                             "Miles Per Litre:         10.00",  //
                                             "Kilometres Per Ltr:      16.09",  //
                                             "Cost Per 100 Miles:      12.20",  //
                                             "Cost Per 100 Kmtrs:       7.58",  //
                                             "Max Miles Per Tank:   1,150.00",  //
                                             "Max Kmtrs Per Tank:   1,850.75"};
  EXPECT_EQ(Clip(), expected);
  // 20 lines x 32 characters, line ends included.
  EXPECT_EQ(clipboard_.back().size(), 640u);
}

TEST_F(ClipReportTest, NothingToCopyBeforeTheFirstApply) {
  // Starts the focus elsewhere, so the check further down shows that a refused Clip moves it to
  // the distance box.
  window_.focus = Control::Fuel1CostBox;
  EXPECT_TRUE(Clip().empty());
  EXPECT_TRUE(clipboard_.empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "Nothing to COPY - Apply first.");
  EXPECT_EQ(messages_.shown[0].line2, "Valid Data Required.");
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  EXPECT_EQ(model_.Report().text, "");
  EXPECT_EQ(model_.Report().lines[0].str(), "") << "no report built";
}

TEST_F(ClipReportTest, NothingToCopyLeavesAnEarlierReportAsItWas) {
  ApplyWorkedTrip("FuelOneOnly");
  model_.Figures().TripMiles = Real48(300.0L);
  Clip();
  // A copy, so that it still holds the earlier text for comparison whatever the next Clip does to
  // the model's report.
  const Trip::TripReport earlier = model_.Report();
  ASSERT_EQ(SplitLines(earlier.text).size(), 15u);
  model_.Initialise(window_);  // as before the first Apply
  // A marker: had the refused Clip rebuilt the report, its distance line would no longer read
  // 300.00.
  model_.Figures().TripMiles = Real48(500.0L);
  clipboard_.clear();
  messages_.shown.clear();
  window_.focus = Control::Fuel1CostBox;

  EXPECT_TRUE(Clip().empty());
  EXPECT_TRUE(clipboard_.empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "Nothing to COPY - Apply first.");
  EXPECT_EQ(messages_.shown[0].line2, "Valid Data Required.");
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  EXPECT_EQ(model_.Report().text, earlier.text);
  EXPECT_EQ(model_.Report().lines[3].str(), "Trip Miles:             300.00");
}

// The layout is chosen afresh at each Clip from the stored fuel 2 litres. An amount of 0.04 still
// counts as no second fuel, where a plain test for more than zero would give 20 lines.
TEST_F(ClipReportTest, FuelTwoCountsFromFiveHundredthsOfALitre) {
  ApplyWorkedTrip("FuelOneOnly");
  struct Case {
    long double litres;
    std::size_t lines;
  };
  for (const Case c : {Case{0.04L, 15}, Case{-0.04L, 15}, Case{0.05L, 20}, Case{0.0L, 15}}) {
    model_.Figures().Fuel2Litres = Real48(c.litres);
    EXPECT_EQ(Clip().size(), c.lines) << static_cast<double>(c.litres);
  }
}

// The distance is stored in miles and converted for display. 100 km is kept as about 62.14 miles,
// shown as 100.00 with kilometres selected and as 62.14 with miles. Repeating the Clip shows that
// the conversion is not written back to the stored figure.
TEST_F(ClipReportTest, TheDistanceFollowsTheUnitSelectedAtTheClick) {
  Apply({"100", "10", "15", "0", "0"}, {1, 0, 0});
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        100.00");
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        100.00") << "a second Clip gives the same";
  window_.SetItemIndex(Control::DistanceUnitList, 0);
  EXPECT_EQ(Clip()[3], "Trip Miles:              62.14");

  Apply({"100", "10", "15", "0", "0"}, {0, 0, 0});
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        160.93");
  // Index -1 means nothing is selected, and the report then uses miles.
  window_.SetItemIndex(Control::DistanceUnitList, -1);
  EXPECT_EQ(Clip()[3], "Trip Miles:             100.00");
}

TEST_F(ClipReportTest, KilometresAreMilesTimesTheSixDecimalFactor) {
  // 1.6093 would give 1,609.30 and 16,093.00.
  struct Case {
    long double miles;
    const char* line;
  };
  ApplyWorkedTrip("FuelOneOnly");
  // Must follow the worked trip, whose Apply sets this list itself. The miles assigned in the loop
  // are then converted by the report.
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  for (const Case c : {Case{1000, "Trip Kilometres:      1,609.34"},      // 1609.344
                       Case{10000, "Trip Kilometres:     16,093.44"}}) {  // 16093.44
    model_.Figures().TripMiles = Real48(c.miles);
    EXPECT_EQ(Clip()[3], c.line);
  }
}

TEST_F(ClipReportTest, BothTankSizesZeroShowTheFiftyFiveLitreFallbackInTheTotal) {
  store_.Record().TankSize1 = Real48();
  store_.Record().TankSize2 = Real48();
  model_.ShowSettings(window_);
  // Fuel 2 litres above the threshold bring up the two-fuel layout, the one that prints a total of
  // the tank sizes.
  Apply({"320", "20", "30", "20", "20"});
  EXPECT_EQ(Clip()[4], "Total Tank Sizes:        55.00");
}

// The settings show a NUL in a name as "?", so only a report built from
// other names can hold one.
TEST(ClipboardTextTest, TheClipboardTakesTheReportUpToItsFirstNul) {
  Trip::TripReport report;
  // The explicit length of 6 keeps the characters after the NUL; built from the literal alone, the
  // string would end at "Van". The space after \0 also ends the escape, which would otherwise take
  // in the 2.
  Trip::BuildOneFuelReport(Trip::TripFigures{},
                           {std::string("Van\0 2", 6), "UK Sterling", false, Real48()},
                           kFifthOfMarch, report);
  EXPECT_EQ(Trip::ClipboardText(report), "Van");
  EXPECT_EQ(report.text.substr(0, 30), std::string("Van\0 2       Fuel: 05 Mar 2024", 30))
      << "the report itself keeps the whole line";
  EXPECT_EQ(SplitLines(report.text).size(), 15u);
}

TEST_F(ClipReportTest, NamesFieldsAndSigns) {
  // Applied before the names change, since the report reads the names at the Clip.
  Apply({"310", "0", "0", "40", "70"});  // fuel 2 only: a negative saving of 10
  store_.Record().VehicleName.SetText("");
  store_.Record().CurrencyName.SetText("£");
  model_.ShowSettings(window_);
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 20u);
  // An empty name still fills its 13 columns, so the date stays in place.
  EXPECT_EQ(lines[0], "             Fuel: 05 Mar 2024");
  // The pound sign takes one column though it is more than one byte in UTF-8: 17 for the label, 12
  // spaces and the sign make 30.
  EXPECT_EQ(lines[2], "Display Currency:            £");
  EXPECT_EQ(lines[11], "Cost Saving:            -10.00");
}

TEST_F(ClipReportTest, ControlCharactersInStoredNamesAreReportedAsQuestionMarks) {
  // A damaged settings file: the vehicle "Van", NUL, "1"; the currency "E",
  // a tab, "R".
  std::vector<std::uint8_t> file = TestingSupport::ReadBytes(Settings::kSettingsFileName);
  // The offsets below hold for this file size, so a changed layout stops the test here instead of
  // damaging other fields.
  ASSERT_EQ(file.size(), 80u);
  // The first byte is the count of characters that follow, which is how the NUL can be part of the
  // name. These six bytes end at offset 55, well short of the currency at 63.
  const std::uint8_t vehicle[] = {5, 'V', 'a', 'n', 0x00, '1'};
  const std::uint8_t currency[] = {3, 'E', 0x09, 'R'};
  std::copy(std::begin(vehicle), std::end(vehicle), file.begin() + 50);
  std::copy(std::begin(currency), std::end(currency), file.begin() + 63);
  TestingSupport::WriteBytes(Settings::kSettingsFileName, file);
  // Clears the names in memory, so those in the report must have come from the file through
  // Initialise.
  store_.Record() = {};
  model_.Initialise(window_);

  ApplyWorkedTrip("FuelOneOnly");
  // Drops messages from the start and the Apply, so the count below covers the Clip alone.
  messages_.shown.clear();
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 15u) << "the whole report, not cut at the NUL";
  EXPECT_EQ(lines[0], "Van?1        Fuel: 05 Mar 2024");
  EXPECT_EQ(lines[2], "Display Currency:          E?R");
  EXPECT_EQ(lines[14].substr(0, 19), "Max Kmtrs Per Tank:");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "Results copied to clipboard.");
}

TEST_F(ClipReportTest, AValueTooWideForItsFieldWidensItsLine) {
  ApplyWorkedTrip("FuelOneOnly");
  model_.Figures().MilesPerGallon = Real48(1.5e12L);
  model_.Figures().MilesPerLitre = Real48(123456789012345.0L);
  const std::vector<std::string> lines = Clip();
  EXPECT_EQ(lines[8], "Miles Per Gallon:       1.5E12");
  EXPECT_EQ(lines[9], "Miles Per Litre:   1.2345678901E14");
}

// Shows the order inside Clip: the report is built first, then the clipboard is written, then come
// the message and the focus. An exception from the clipboard therefore leaves a new report but
// neither of the last two.
TEST_F(ClipReportTest, ARefusingClipboardEndsClipWithoutTheConfirmation) {
  ApplyWorkedTrip("FuelOneOnly");
  messages_.shown.clear();
  window_.focus = Control::Fuel1CostBox;
  Runtime::SetClipboardHandler(
      [](const std::string&) { throw Runtime::EPlatformError("Cannot open clipboard"); });
  EXPECT_THROW(model_.ClipClicked(window_, kFifthOfMarch), Runtime::EPlatformError);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(window_.focus, Control::Fuel1CostBox);
  EXPECT_EQ(model_.Report().lines[3].str(), "Trip Miles:             320.00");
  EXPECT_EQ(SplitLines(model_.Report().text).size(), 15u);
}

// A one-fuel build fills slots 0 to 14 and leaves 15 to 19 alone. The length of a report must be
// taken from its text, not from which slots hold something.
TEST_F(ClipReportTest, AOneFuelBuildLeavesTheLastFiveSlotsOfAnEarlierOne) {
  Apply({"310", "10", "15", "40", "30"});
  Clip();
  const std::string slot20 = model_.Report().lines[19].str();
  Apply({"310", "10", "15", "0", "0"});
  EXPECT_EQ(Clip().size(), 15u);
  EXPECT_EQ(model_.Report().lines[19].str(), slot20);
}

// Clip finds results once an Apply has shown them since the start, however
// later Applies end; starting again forgets them.
struct ClipFindsCase {
  // Also becomes the test's name suffix, so it must be unique and limited to characters GoogleTest
  // accepts there.
  const char* name;
  std::vector<std::array<const char*, 5>> applied;  // typed trips, one Apply each
  std::deque<std::string> answers;                  // to the zero-cost questions
  bool started_again;                               // Initialise after the Applies
  bool copies;
};
// GoogleTest finds this by its name and argument type and uses it to show a case in its output;
// otherwise the struct would be printed as raw bytes.
void PrintTo(const ClipFindsCase& c, std::ostream* os) {
  *os << c.name;
}

// The parameter interface is added separately because the base fixture already derives from
// testing::Test.
class ClipFindsResultsTest : public ClipReportTest,
                             public ::testing::WithParamInterface<ClipFindsCase> {};

constexpr std::array<const char*, 5> kFuelOneOnly = {"320", "40", "60", "0", "0"};
constexpr std::array<const char*, 5> kNoDistance = {"0", "40", "60", "0", "0"};
constexpr std::array<const char*, 5> kZeroCost = {"320", "40", "0", "0", "0"};
constexpr std::array<const char*, 5> kNotANumber = {"320", "40", "abc", "0", "0"};
// The distance itself fits a Real48, whose largest value is about 1.7E38. 55 litres used with a 55
// litre tank give a range of 1.5E38 miles, but in kilometres that is about 2.4E38, which does not
// fit.
constexpr std::array<const char*, 5> kOverflowingRange = {"1.5e38", "55", "60", "0", "0"};

TEST_P(ClipFindsResultsTest, AfterTheseApplies) {
  const ClipFindsCase& c = GetParam();
  messages_.answers = c.answers;
  for (const auto& typed : c.applied) {
    // Text that is not a number and an overflow leave Apply by an exception. It is swallowed so
    // that the next typed trip and the Clip still run.
    try {
      Apply(typed);
    } catch (const Runtime::Exception&) {
      // The platform's error report; the window goes on.
    }
  }
  // An answer left over would mean that the zero-cost question was not asked as the case assumes.
  ASSERT_TRUE(messages_.answers.empty());
  if (c.started_again) model_.Initialise(window_);
  messages_.shown.clear();
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1,
            c.copies ? "Results copied to clipboard." : "Nothing to COPY - Apply first.");
  // The typed trips here have no fuel 2, so a copy has 15 lines. A refusal gives 0, as nothing
  // reached the clipboard earlier in the test.
  EXPECT_EQ(lines.size(), c.copies ? 15u : 0u);
  EXPECT_EQ(window_.focus, Control::DistanceBox);
}

// The ways an Apply can stop early are tried alone, where Clip refuses, and after a good Apply,
// where it still copies. Answering Yes to the zero cost counts as shown results, and starting
// again takes them away.
INSTANTIATE_TEST_SUITE_P(
    Applies, ClipFindsResultsTest,
    ::testing::Values(
        ClipFindsCase{"None", {}, {}, false, false},
        ClipFindsCase{"AFailedCheck", {kNoDistance}, {}, false, false},
        ClipFindsCase{"ZeroCostAnsweredNo", {kZeroCost}, {"No"}, false, false},
        ClipFindsCase{"ZeroCostAnsweredYes", {kZeroCost}, {"Yes"}, false, true},
        ClipFindsCase{"TextThatIsNotANumber", {kNotANumber}, {}, false, false},
        ClipFindsCase{"AnOverflow", {kOverflowingRange}, {}, false, false},
        ClipFindsCase{"ResultsThenAFailedCheck", {kFuelOneOnly, kNoDistance}, {}, false, true},
        ClipFindsCase{"ResultsThenNo", {kFuelOneOnly, kZeroCost}, {"No"}, false, true},
        ClipFindsCase{
            "ResultsThenTextThatIsNotANumber", {kFuelOneOnly, kNotANumber}, {}, false, true},
        ClipFindsCase{"ResultsThenAnOverflow", {kFuelOneOnly, kOverflowingRange}, {}, false, true},
        ClipFindsCase{"ResultsThenStartedAgain", {kFuelOneOnly}, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An Apply that stopped early leaves what it stored for the report.
TEST_F(ClipReportTest, AfterAFailedCheckTheReportShowsTheDistanceAsTyped) {
  ApplyWorkedTrip("FuelOneOnly");
  // The distance of 0.04 fails the check but has already been stored; the results of the first
  // Apply are what let Clip go ahead.
  Apply({"0.04", "40", "60", "0", "0"});
  EXPECT_EQ(Clip()[3], "Trip Miles:               0.04");
}

// The names and tank size come from the settings at the click, the figures
// from the earlier Apply.
TEST_F(ClipReportTest, SettingsChangedAfterApplyGiveTheNewNamesWithTheEarlierResults) {
  ApplyWorkedTrip("FuelOneOnly");
  store_.Record().VehicleName.SetText("Van 2");
  store_.Record().CurrencyName.SetText("Euro");
  store_.Record().TankSize1 = Real48(60.0L);
  store_.Record().GallonKind = 1;  // the miles per gallon stay as worked out
  model_.ShowSettings(window_);
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "Van 2        Fuel: 05 Mar 2024");
  EXPECT_EQ(lines[2], "Display Currency:         Euro");
  EXPECT_EQ(lines[4], "Tank Size Litres:        60.00");
  // 8 miles per litre in UK gallons; had the new gallon kind been applied, it would be about
  // 30.28.
  EXPECT_EQ(lines[8], "Miles Per Gallon:        36.37");
  // 8 miles per litre x the 55 litres set at the Apply. The tank line above already shows 60.00,
  // which would have given 480.00.
  EXPECT_EQ(lines[13], "Max Miles Per Tank:     440.00");
}

TEST(BuildReportTest, EachBuildWritesIntoTheReportItIsGiven) {
  const Trip::ReportHeading heading{"Van 2", "UK Sterling", false, Real48(65.5L)};
  Trip::TripFigures trip{};
  trip.TripMiles = Real48(300.0L);
  trip.Fuel2Cost = Real48(16.0L);
  Trip::TripReport report;
  // Marks the last slot, to tell a build that leaves it alone from one that writes it.
  report.lines[19] = "left from before";

  Trip::BuildOneFuelReport(trip, heading, kFifthOfMarch, report);
  std::vector<std::string> lines = SplitLines(report.text);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "Van 2        Fuel: 05 Mar 2024");
  EXPECT_EQ(lines[3], "Trip Miles:             300.00");
  EXPECT_EQ(lines[4], "Tank Size Litres:        65.50") << "the heading's tank size";
  EXPECT_EQ(report.lines[3].str(), lines[3]);
  EXPECT_EQ(report.lines[19].str(), "left from before");

  // The caller chooses the layout: fuel 2 litres are still zero here, yet all 20 lines are built.
  Trip::BuildTwoFuelReport(trip, heading, kFifthOfMarch, report);
  lines = SplitLines(report.text);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[10], "Fuel Cost 2:             16.00");
  EXPECT_EQ(report.lines[19].str(), lines[19]);
}

TEST(FieldTest, PaddingNeverCuts) {
  // "1,234.50" has 8 characters, so 3 spaces bring it to 11; the thousands comma counts towards
  // the width.
  EXPECT_EQ(Trip::FormatNumField(Real48(1234.5L), 11, 2).str(), "   1,234.50");
  EXPECT_EQ(Trip::PadLeft("abc", 2).str(), "abc");
  EXPECT_EQ(Trip::PadRight("abc", 5).str(), "abc  ");
  EXPECT_EQ(Trip::PadLeft("é", 3).str(), "  é") << "widths count characters";
  // The padded string holds at most 255 characters, so padding to 300 stops there.
  EXPECT_EQ(Trip::PadRight(std::string(250, 'x'), 300).Length(), 255u);
}

TEST(DateTest, DayMonthNameYear) {
  Runtime::LocaleFormat german;
  // The month table counts from 0, so index 2 is March. The change is made to a local copy, and
  // calls without a locale argument keep "Mar".
  german.ShortMonthNames[2] = "Mär";
  EXPECT_EQ(Runtime::FormatDateTime("dd mmm yyyy", {2024, 3, 5}), "05 Mar 2024");
  EXPECT_EQ(Runtime::FormatDateTime("dd mmm yyyy", {2024, 3, 15}, german), "15 Mär 2024");
  EXPECT_EQ(Runtime::FormatDateTime("d/m/yy", {2009, 11, 7}), "7/11/09");
}

TEST_F(ClipReportTest, TheCostPer100MilesIsRoundedOnceFromItsExactValue) {
  // Fuel 2 only: 40 litres at a total typed as twelve zeros and
  // 1000030943449999998976, over 100 miles. The cost per 100 miles is stored
  // as exactly that number (bytes C6 B5 72 DE D8 58, worked out apart from
  // this program with exact rational arithmetic), which at 11 digits lies
  // below the half between 1.0000309434E21 and 1.0000309435E21.
  const std::string cost = std::string(12, '0') + "1000030943449999998976";
  // Over 100 miles the cost per 100 miles equals the typed cost, so the division adds no rounding
  // of its own.
  Apply({"100", "0", "0", "40", cost.c_str()});
  // The stored bytes are checked before the text, so a failure tells a wrong stored value from
  // wrong formatting.
  EXPECT_EQ(model_.Figures().CostPer100Miles.Bytes(),
            (std::array<std::uint8_t, 6>{0xC6, 0xB5, 0x72, 0xDE, 0xD8, 0x58}));
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 20u);
  // Rounding first to 15 digits would give 1.00003094345000E21, and a second rounding to 11 digits
  // could then go up to 1.0000309435E21. The number has 15 characters, so it follows the 19-column
  // label with no space.
  EXPECT_EQ(lines[16], "Cost Per 100 Miles:1.0000309434E21");
}

}  // namespace
