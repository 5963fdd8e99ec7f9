#include "core/trip/trip_report.h"

#include <gtest/gtest.h>

#include "core/desktop/clipboard.h"
#include "core/settings/settings_file.h"
#include "core/text/errors.h"
#include "core/trip/trip_calculation.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using runtime::Real48;
using testing_support::FakeMainWindow;
using testing_support::MessageRecorder;
using testing_support::TempFolder;
using Trip::Control;
using Trip::LastTrip;

constexpr runtime::Date kFifthOfMarch{2024, 3, 5};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line, the last too, ends in CR LF";
  return lines;
}

class ClipReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::CurrentSettings = {};
    LastTrip = {};
    Trip::Initialise(window_);
    runtime::SetClipboardHandler([this](const std::string& text) { clipboard_.push_back(text); });
  }
  void TearDown() override { runtime::SetClipboardHandler({}); }

  // Types a trip into the boxes and applies it.
  void Apply(std::array<const char*, 5> boxes, std::array<int, 3> lists = {0, 0, 0}) {
    const Control ids[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                           Control::Fuel2LitresBox, Control::Fuel2CostBox};
    for (int i = 0; i < 5; ++i) window_.SetText(ids[i], boxes[i]);
    window_.SetItemIndex(Control::DistanceUnitList, lists[0]);
    window_.SetItemIndex(Control::Fuel1CostModeList, lists[1]);
    window_.SetItemIndex(Control::Fuel2CostModeList, lists[2]);
    Trip::ApplyClicked(window_);
  }
  std::vector<std::string> Clip() {
    Trip::ClipClicked(window_, kFifthOfMarch);
    return clipboard_.empty() ? std::vector<std::string>{} : SplitLines(clipboard_.back());
  }

  TempFolder folder_;
  MessageRecorder messages_;
  FakeMainWindow window_;
  std::vector<std::string> clipboard_;
};

TEST_F(ClipReportTest, TheOneFuelExampleCharacterForCharacter) {
  window_.SetText(Control::VehicleNamePanel, "Van 2");
  window_.SetText(Control::MilesPerGallonPanel, "34.10");
  LastTrip.TripMiles = Real48(300.0L);
  LastTrip.Tank1Litres = Real48(55.0L);
  LastTrip.Fuel1Litres = Real48(40.0L);
  LastTrip.Fuel1Cost = Real48(52.0L);
  LastTrip.MilesPerGallon = Real48(34.09569L);
  LastTrip.MilesPerLitre = Real48(7.5L);
  LastTrip.KmPerLitre = Real48(12.07008L);
  LastTrip.CostPer100Miles = Real48(17.33333L);
  LastTrip.CostPer100Km = Real48(10.77043L);
  LastTrip.MaxMilesPerTank = Real48(412.5L);
  LastTrip.MaxKmPerTank = Real48(663.8544L);

  Trip::ClipClicked(window_, kFifthOfMarch);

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
  EXPECT_EQ(clipboard_[0].size(), 480u);
  EXPECT_EQ(Trip::ReportText, expected);
  EXPECT_EQ(messages_.shown.back().line1, "Results copied to clipboard.");
  EXPECT_EQ(messages_.shown.back().line2, "OK");
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  EXPECT_EQ(static_cast<runtime::Extended>(LastTrip.TripMiles), 300.0L) << "nothing changed";
}

TEST_F(ClipReportTest, TheTwoFuelLayoutHasTwentyLinesOfThirty) {
  Settings::CurrentSettings.TankSize2 = Real48(60.0L);
  Trip::ShowSettings(window_);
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
  EXPECT_EQ(clipboard_.back().size(), 640u);
}

TEST_F(ClipReportTest, NothingToCopyBeforeTheFirstApply) {
  Trip::ReportText = "earlier report\r\n";
  EXPECT_TRUE(Clip().empty());
  EXPECT_TRUE(clipboard_.empty());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "Nothing to COPY - Apply first.");
  EXPECT_EQ(messages_.shown[0].line2, "Valid Data Required.");
  EXPECT_EQ(window_.focus, Control::DistanceBox);
  EXPECT_EQ(Trip::ReportText, "earlier report\r\n");
}

TEST_F(ClipReportTest, FuelTwoCountsFromFiveHundredthsOfALitre) {
  window_.SetText(Control::MilesPerGallonPanel, "36.37");
  struct Case {
    long double litres;
    std::size_t lines;
  };
  for (const Case c : {Case{0.04L, 15}, Case{-0.04L, 15}, Case{0.05L, 20}, Case{0.0L, 15}}) {
    LastTrip.Fuel2Litres = Real48(c.litres);
    EXPECT_EQ(Clip().size(), c.lines) << static_cast<double>(c.litres);
  }
}

TEST_F(ClipReportTest, TheDistanceFollowsTheUnitSelectedAtTheClick) {
  Apply({"100", "10", "15", "0", "0"}, {1, 0, 0});
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        100.00");
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        100.00") << "a second Clip gives the same";
  window_.SetItemIndex(Control::DistanceUnitList, 0);
  EXPECT_EQ(Clip()[3], "Trip Miles:              62.14");

  Apply({"100", "10", "15", "0", "0"}, {0, 0, 0});
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  EXPECT_EQ(Clip()[3], "Trip Kilometres:        160.93");
  window_.SetItemIndex(Control::DistanceUnitList, -1);
  EXPECT_EQ(Clip()[3], "Trip Miles:             100.00");
}

TEST_F(ClipReportTest, KilometresAreMilesTimesTheSixDecimalFactor) {
  // 1.6093 would give 1,609.30 and 16,093.00.
  struct Case {
    long double miles;
    const char* line;
  };
  window_.SetText(Control::MilesPerGallonPanel, "1");
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  for (const Case c : {Case{1000, "Trip Kilometres:      1,609.34"},      // 1609.344
                       Case{10000, "Trip Kilometres:     16,093.44"}}) {  // 16093.44
    LastTrip.TripMiles = Real48(c.miles);
    EXPECT_EQ(Clip()[3], c.line);
  }
}

TEST_F(ClipReportTest, BothTankSizesZeroShowTheFiftyFiveLitreFallbackInTheTotal) {
  Settings::CurrentSettings.TankSize1 = Real48();
  Settings::CurrentSettings.TankSize2 = Real48();
  Trip::ShowSettings(window_);
  Apply({"320", "20", "30", "20", "20"});
  EXPECT_EQ(Clip()[4], "Total Tank Sizes:        55.00");
}

TEST_F(ClipReportTest, TheClipboardTakesTheReportUpToItsFirstNul) {
  window_.SetText(Control::MilesPerGallonPanel, "1");
  window_.SetText(Control::VehicleNamePanel, std::string("Van\0 2", 6));
  Trip::ClipClicked(window_, kFifthOfMarch);
  ASSERT_EQ(clipboard_.size(), 1u);
  EXPECT_EQ(clipboard_[0], "Van");
  EXPECT_EQ(Trip::ReportText.substr(0, 30), std::string("Van\0 2       Fuel: 05 Mar 2024", 30))
      << "the report itself keeps the whole line";
  EXPECT_EQ(messages_.shown.back().line1, "Results copied to clipboard.");
}

TEST_F(ClipReportTest, NamesFieldsAndSigns) {
  Apply({"310", "0", "0", "40", "70"});  // fuel 2 only: a negative saving of 10
  window_.SetText(Control::VehicleNamePanel, "");
  window_.SetText(Control::CurrencyPanel, "£");
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "             Fuel: 05 Mar 2024");
  EXPECT_EQ(lines[2], "Display Currency:            £");
  EXPECT_EQ(lines[11], "Cost Saving:            -10.00");
}

TEST_F(ClipReportTest, ControlCharactersInStoredNamesAreReportedAsQuestionMarks) {
  // A damaged settings file: the vehicle "Van", NUL, "1"; the currency "E",
  // a tab, "R".
  std::vector<std::uint8_t> file = testing_support::ReadBytes(Settings::kSettingsFileName);
  ASSERT_EQ(file.size(), 80u);
  const std::uint8_t vehicle[] = {5, 'V', 'a', 'n', 0x00, '1'};
  const std::uint8_t currency[] = {3, 'E', 0x09, 'R'};
  std::copy(std::begin(vehicle), std::end(vehicle), file.begin() + 50);
  std::copy(std::begin(currency), std::end(currency), file.begin() + 63);
  testing_support::WriteBytes(Settings::kSettingsFileName, file);
  Settings::CurrentSettings = {};
  Trip::Initialise(window_);

  Apply({"320", "40", "60", "0", "0"});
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
  window_.SetText(Control::MilesPerGallonPanel, "1");
  LastTrip.MilesPerGallon = Real48(1.5e12L);
  LastTrip.MilesPerLitre = Real48(123456789012345.0L);
  const std::vector<std::string> lines = Clip();
  EXPECT_EQ(lines[8], "Miles Per Gallon:       1.5E12");
  EXPECT_EQ(lines[9], "Miles Per Litre:   1.2345678901E14");
}

TEST_F(ClipReportTest, ARefusingClipboardEndsClipWithoutTheConfirmation) {
  Apply({"320", "40", "60", "0", "0"});
  messages_.shown.clear();
  window_.focus = Control::Fuel1CostBox;
  runtime::SetClipboardHandler(
      [](const std::string&) { throw runtime::EPlatformError("Cannot open clipboard"); });
  EXPECT_THROW(Trip::ClipClicked(window_, kFifthOfMarch), runtime::EPlatformError);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(window_.focus, Control::Fuel1CostBox);
  EXPECT_EQ(Trip::ReportLines[3].str(), "Trip Miles:             320.00");
  EXPECT_EQ(SplitLines(Trip::ReportText).size(), 15u);
}

TEST_F(ClipReportTest, AOneFuelBuildLeavesTheLastFiveSlotsOfAnEarlierOne) {
  Apply({"310", "10", "15", "40", "30"});
  Clip();
  const std::string slot20 = Trip::ReportLines[19].str();
  Apply({"310", "10", "15", "0", "0"});
  EXPECT_EQ(Clip().size(), 15u);
  EXPECT_EQ(Trip::ReportLines[19].str(), slot20);
}

TEST(FieldTest, PaddingNeverCuts) {
  EXPECT_EQ(Trip::FormatNumField(Real48(1234.5L), 11, 2).str(), "   1,234.50");
  EXPECT_EQ(Trip::PadLeft("abc", 2).str(), "abc");
  EXPECT_EQ(Trip::PadRight("abc", 5).str(), "abc  ");
  EXPECT_EQ(Trip::PadLeft("é", 3).str(), "  é") << "widths count characters";
  EXPECT_EQ(Trip::PadRight(std::string(250, 'x'), 300).Length(), 255u);
}

TEST(DateTest, DayMonthNameYear) {
  runtime::LocaleFormat german;
  german.ShortMonthNames[2] = "Mär";
  EXPECT_EQ(runtime::FormatDateTime("dd mmm yyyy", {2024, 3, 5}), "05 Mar 2024");
  EXPECT_EQ(runtime::FormatDateTime("dd mmm yyyy", {2024, 3, 15}, german), "15 Mär 2024");
  EXPECT_EQ(runtime::FormatDateTime("d/m/yy", {2009, 11, 7}), "7/11/09");
}

TEST_F(ClipReportTest, TheCostPer100MilesIsRoundedOnceFromItsExactValue) {
  // Fuel 2 only: 40 litres at a total typed as twelve zeros and
  // 1000030943449999998976, over 100 miles. The cost per 100 miles is stored
  // as exactly that number (bytes C6 B5 72 DE D8 58, worked out apart from
  // this program with exact rational arithmetic), which at 11 digits lies
  // below the half between 1.0000309434E21 and 1.0000309435E21.
  const std::string cost = std::string(12, '0') + "1000030943449999998976";
  Apply({"100", "0", "0", "40", cost.c_str()});
  EXPECT_EQ(LastTrip.CostPer100Miles.Bytes(),
            (std::array<std::uint8_t, 6>{0xC6, 0xB5, 0x72, 0xDE, 0xD8, 0x58}));
  const std::vector<std::string> lines = Clip();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[16], "Cost Per 100 Miles:1.0000309434E21");
}

}  // namespace
