// Apply through a fake window: one table of trips with what the panels,
// messages and focus must show afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

#include "core/trip/trip_calculation.h"
#include "core/text/errors.h"
#include "core/settings/settings_file.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using FuelUnit::Control;
using FuelUnit::TripFigures;
using rtl::Real48;
using testing_support::FakeFuelWindow;
using testing_support::MessageRecorder;
using testing_support::TempFolder;

constexpr Control kBoxes[] = {Control::Edit_1, Control::Edit_2, Control::Edit_3, Control::Edit_4,
                              Control::Edit_5};

struct Trip {
  const char* name;
  std::array<const char*, 5> boxes;      // distance, fuel 1 litres and cost, fuel 2 litres and cost
  std::array<int, 3> lists = {0, 0, 0};  // DistaPick, CostPick1, CostPick2
  std::function<void(Options::TConfigRecord&)> settings = nullptr;
  std::deque<std::string> answers = {};
  std::map<Control, std::string> panels = {};
  std::vector<std::string> messages = {};
  Control focus = Control::Edit_1;
};

void PrintTo(const Trip& trip, std::ostream* os) {
  *os << trip.name;
}

class TripFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Options::Config = {};
    TripFigures = {};
    FuelUnit::FormCreate(window_);  // the defaults: 55 l, UK, 20-40 mpg, 0.5-2 per litre
    ShowMess::MessAnswer = "";      // no answer left over from an earlier question
  }
  void Enter(const Trip& trip) {
    if (trip.settings) {
      trip.settings(Options::Config);
      FuelUnit::StartData(window_);
    }
    for (std::size_t i = 0; i < 5; ++i) window_.SetText(kBoxes[i], trip.boxes[i]);
    window_.SetItemIndex(Control::DistaPick, trip.lists[0]);
    window_.SetItemIndex(Control::CostPick1, trip.lists[1]);
    window_.SetItemIndex(Control::CostPick2, trip.lists[2]);
    messages_.answers = trip.answers;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& m : messages_.shown) lines.push_back(m.line1);
    return lines;
  }

  TempFolder folder_;
  MessageRecorder messages_;
  FakeFuelWindow window_;
};

class TripCalculationTest : public TripFixture, public ::testing::WithParamInterface<Trip> {};

TEST_P(TripCalculationTest, PanelsMessagesAndFocus) {
  const Trip& trip = GetParam();
  Enter(trip);
  FuelUnit::CalcBtnClick(window_);
  for (const auto& [panel, text] : trip.panels) {
    EXPECT_EQ(window_.Text(panel), text) << "panel " << static_cast<int>(panel);
  }
  EXPECT_EQ(Lines(), trip.messages);
  EXPECT_EQ(window_.focus, trip.focus);
  EXPECT_TRUE(messages_.answers.empty()) << "a question expected was not asked";
}

void TwoTanks(Options::TConfigRecord& c) {
  c.TankSize2 = Real48(60.0L);
}

Real48 Stored(std::array<std::uint8_t, 6> bytes) {
  return Real48::FromBytes(bytes);
}

// 320 miles on 40 litres is 8 miles a litre; 8 x 4.546092 = 36.368736 miles a
// UK gallon, whose nearest 6-byte real is 86 13 EE 95 79 11 (the stored UK
// gallon 83 13 EE 95 79 11 moved up three powers of two, so the product is
// exact). Its neighbours one unit of the last place below and above:
const Real48 kMpgOf320On40 = Stored({0x86, 0x13, 0xEE, 0x95, 0x79, 0x11});
const Real48 kJustBelowMpgOf320On40 = Stored({0x86, 0x12, 0xEE, 0x95, 0x79, 0x11});
const Real48 kJustAboveMpgOf320On40 = Stored({0x86, 0x14, 0xEE, 0x95, 0x79, 0x11});
// One unit of the last place below 2 and above 0.5, the default cost bounds.
const Real48 kJustBelowTwo = Stored({0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
const Real48 kJustAboveHalf = Stored({0x80, 0x01, 0x00, 0x00, 0x00, 0x00});

const std::vector<std::string> kNoMessages;

INSTANTIATE_TEST_SUITE_P(
    Trips, TripCalculationTest,
    ::testing::Values(
        Trip{"FuelOneOnly",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::CostPan, "60.00"},
              {Control::Fdata_1, "36.37"},
              {Control::Fdata_2, "8.00"},
              {Control::Fdata_3, "12.87"},
              {Control::Fdata_4, "18.75"},
              {Control::Fdata_5, "11.65"},
              {Control::Fdata_6, "440"},
              {Control::Fdata_7, "708"},
              {Control::Fdata_8, "55.00"},
              {Control::SavePan, "0"}}},
        Trip{"FuelOneOnlyUsGallons",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.GallonKind = 1; },
             {},
             {{Control::Fdata_1, "30.28"}, {Control::Fdata_2, "8.00"}}},
        Trip{"BothFuelsKilometresPricesPerLitreTwoTanks",
             {"500", "30", "1.5", "20", "0.8"},
             {1, 1, 1},
             TwoTanks,
             {},
             {{Control::CostPan, "61.00"},
              {Control::SavePan, "14.00"},
              {Control::Fdata_8, "115.00"},
              {Control::Fdata_6, "715"},
              {Control::Fdata_7, "1,150"},
              {Control::Fdata_1, "28.25"},
              {Control::Fdata_2, "6.21"},
              {Control::Fdata_3, "10.00"},
              {Control::Fdata_4, "19.63"},
              {Control::Fdata_5, "12.20"}}},
        Trip{"FuelTwoOnly",
             {"310", "0", "0", "40", "30"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::SavePan, "30.00"}, {Control::Fdata_6, "426"}, {Control::Fdata_8, "55.00"}}},
        Trip{"DistanceOfFiveHundredthsPasses",
             {"0.05", "40", "60", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::Fdata_2, "0.00"}},
             {"Fuel MPG is below Expected Range."}},
        Trip{"DistanceBelowFiveHundredthsFails",
             {"0.049", "40", "60", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::CostPan, "0"}, {Control::Fdata_1, "0"}},
             {"No - Trip Distance - Entered."},
             Control::Edit_1},
        Trip{"EmptyDistanceBecomesZeroAndFails",
             {"", "40", "60", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::Edit_1, "0"}},
             {"No - Trip Distance - Entered."},
             Control::Edit_1},
        Trip{"NoFuelUsed",
             {"320", "0", "0", "0.04", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {},
             {"No - Fuel Used - Entered."},
             Control::Edit_2},
        Trip{"CostWithoutFuelOneLitresTotalMode",
             {"320", "0", "5", "40", "30"},
             {0, 0, 0},
             nullptr,
             {},
             {},
             {"Zero - Fuel 1 Used - is not valid."},
             Control::Edit_2},
        Trip{"CostWithoutFuelOneLitresPerLitreMode",
             {"320", "0", "5", "40", "30"},
             {0, 1, 0},
             nullptr,
             {},
             {},
             {"Zero - Fuel 1 Used - is not valid."},
             Control::Edit_2},
        Trip{"CostWithoutFuelTwoLitres",
             {"320", "40", "60", "0", "5"},
             {0, 0, 0},
             nullptr,
             {},
             {},
             {"Zero - Fuel 2 Used - is not valid."},
             Control::Edit_4},
        Trip{"ZeroCostAnsweredNo",
             {"320", "40", "0", "0", "0"},
             {0, 0, 0},
             nullptr,
             {"No"},
             {{Control::CostPan, "0.00"},
              {Control::Fdata_6, "440"},
              {Control::Fdata_7, "708"},
              {Control::Fdata_8, "55.00"},
              {Control::Fdata_1, "0"},
              {Control::Fdata_5, "0"}},
             {"Calculate with ZERO fuel cost ?."},
             Control::Edit_3},
        Trip{"ZeroCostWithoutFuelOneAnsweredNo",
             {"310", "0", "0", "40", "0"},
             {0, 0, 0},
             nullptr,
             {"No"},
             {{Control::SavePan, "60.00"}},
             {"Calculate with ZERO fuel cost ?."},
             Control::Edit_5},
        Trip{"ZeroCostAnsweredYes",
             {"320", "40", "0", "0", "0"},
             {0, 0, 0},
             nullptr,
             {"Yes"},
             {{Control::Fdata_1, "36.37"}, {Control::Fdata_4, "0.00"}, {Control::Fdata_5, "0.00"}},
             {"Calculate with ZERO fuel cost ?.", "Fuel Cost is below Expected Range."}},
        Trip{"AboveBothRanges",
             {"500", "10", "30", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::Fdata_1, "227.30"}},
             {"Fuel MPG is above Expected Range.", "Fuel Cost is above Expected Range."}},
        Trip{"CrossedBoundsGiveBothWarningsOfAPair",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) {
               c.MinMpg = Real48(50.0L);
               c.MaxMpg = Real48(30.0L);
             },
             {},
             {},
             {"Fuel MPG is above Expected Range.", "Fuel MPG is below Expected Range."}},
        // Each bound at equality (no warning: the tests are strict) and one
        // unit of the last place past it. 320 miles on 40 litres gives the
        // MPG above; 80 or 20 on 40 litres costs exactly 2 or 0.5 a litre.
        Trip{"MpgEqualToItsMaximum",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MaxMpg = kMpgOf320On40; },
             {},
             {{Control::Fdata_1, "36.37"}},
             kNoMessages},
        Trip{"MpgJustAboveItsMaximum",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MaxMpg = kJustBelowMpgOf320On40; },
             {},
             {},
             {"Fuel MPG is above Expected Range."}},
        Trip{"MpgEqualToItsMinimum",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MinMpg = kMpgOf320On40; },
             {},
             {},
             kNoMessages},
        Trip{"MpgJustBelowItsMinimum",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MinMpg = kJustAboveMpgOf320On40; },
             {},
             {},
             {"Fuel MPG is below Expected Range."}},
        Trip{"CostPerLitreEqualToItsMaximum",
             {"320", "40", "80", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::CostPan, "80.00"}},
             kNoMessages},
        Trip{"CostPerLitreJustAboveItsMaximum",
             {"320", "40", "80", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MaxCost = kJustBelowTwo; },
             {},
             {},
             {"Fuel Cost is above Expected Range."}},
        Trip{"CostPerLitreEqualToItsMinimum",
             {"320", "40", "20", "0", "0"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::CostPan, "20.00"}},
             kNoMessages},
        Trip{"CostPerLitreJustBelowItsMinimum",
             {"320", "40", "20", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.MinCost = kJustAboveHalf; },
             {},
             {},
             {"Fuel Cost is below Expected Range."}},
        // Each fuel's cost is read in the mode of its own list: 30 litres at
        // 1.5 a litre is 45, 20 litres for 16 in all is 16; saving 45 x 20 / 30 - 16.
        Trip{"FuelOnePerLitreFuelTwoTotal",
             {"320", "30", "1.5", "20", "16"},
             {0, 1, 0},
             nullptr,
             {},
             {{Control::CostPan, "61.00"}, {Control::SavePan, "14.00"}},
             kNoMessages},
        Trip{"FuelOneTotalFuelTwoPerLitre",
             {"320", "30", "45", "20", "0.8"},
             {0, 0, 1},
             nullptr,
             {},
             {{Control::CostPan, "61.00"}, {Control::SavePan, "14.00"}},
             kNoMessages},
        // A question closed without its buttons leaves the answer empty:
        // only "No" stops, so the run goes on.
        Trip{"ZeroCostQuestionClosedWithoutAButton",
             {"320", "40", "0", "0", "0"},
             {0, 0, 0},
             nullptr,
             {""},
             {{Control::Fdata_1, "36.37"}, {Control::Fdata_4, "0.00"}, {Control::Fdata_5, "0.00"}},
             {"Calculate with ZERO fuel cost ?.", "Fuel Cost is below Expected Range."}},
        Trip{"NoTankSizesUseTankOneAlone",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) {
               c.TankSize1 = Real48(0.0L);
               c.TankSize2 = Real48(0.0L);
             },
             {},
             {{Control::Fdata_6, "0"}, {Control::Fdata_7, "0"}, {Control::Fdata_8, "0.00"}}},
        Trip{"TwoTanksBothFuelsNearZeroTakeTankOne",
             {"320", "0.03", "0", "0.03", "0"},
             {0, 0, 0},
             TwoTanks,
             {"No"},
             {{Control::Fdata_8, "55.00"}, {Control::Fdata_6, "586,667"}},
             {"Calculate with ZERO fuel cost ?."},
             Control::Edit_5},
        Trip{"TwoTanksFuelTwoOnlyTakesTankTwo",
             {"310", "0", "0", "40", "30"},
             {0, 0, 0},
             TwoTanks,
             {},
             {{Control::Fdata_8, "60.00"}, {Control::Fdata_6, "465"}}},
        Trip{"TwoTanksFuelOneOnlyTakesTankOne",
             {"320", "40", "60", "0", "0"},
             {0, 0, 0},
             TwoTanks,
             {},
             {{Control::Fdata_8, "55.00"}, {Control::Fdata_6, "440"}}},
        Trip{"SavingOfTwelveThousandHasPrecisionSix",
             {"3000", "0", "0", "10000", "7654.322"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) { c.PumpPrice = Real48(2.0L); },
             {},
             {{Control::SavePan, "12,345.70"}},
             {"Fuel MPG is below Expected Range."}},
        Trip{"TinyNegativeSavingKeepsItsSign",
             {"300", "0", "0", "10", "15.004"},
             {0, 0, 0},
             nullptr,
             {},
             {{Control::SavePan, "-0.00"}},
             {"Fuel MPG is above Expected Range."}},
        Trip{"LargeTanksHaveGroupedSizes",
             {"320", "20", "30", "20", "20"},
             {0, 0, 0},
             [](Options::TConfigRecord& c) {
               c.TankSize1 = Real48(9999.99L);
               c.TankSize2 = Real48(9999.99L);
             },
             {},
             {{Control::Fdata_8, "20,000.00"}, {Control::Fdata_6, "160,000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

class ApplyStateTest : public TripFixture {};

TEST_F(ApplyStateTest, TheSavingCarriesOverWhenFuelTwoIsNotUsed) {
  Enter({"", {"310", "0", "0", "40", "30"}});
  FuelUnit::CalcBtnClick(window_);
  ASSERT_EQ(window_.Text(Control::SavePan), "30.00");
  Enter({"", {"320", "40", "60", "0", "0"}});
  FuelUnit::CalcBtnClick(window_);
  EXPECT_EQ(window_.Text(Control::SavePan), "30.00");
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.CostSaving), 30.0L);
}

TEST_F(ApplyStateTest, AnInputCheckKeepsTheValuesAsTyped) {
  Enter({"", {"100", "0", "5", "0", "0"}, {1, 1, 0}});
  FuelUnit::CalcBtnClick(window_);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.TripMiles), 100.0L) << "not yet converted";
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.Fuel1Cost), 5.0L);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.TankTotalLitres), 55.0L);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.MaxMilesPerTank), 0.0L);
}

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

TEST_F(ApplyStateTest, KilometresAreConvertedWithTheEightDecimalFactor) {
  Enter({"", {"500", "30", "1.5", "20", "0.8"}, {1, 1, 1}, TwoTanks});
  FuelUnit::CalcBtnClick(window_);
  // 500 x 0.62137119 = 310.685595 exactly; its nearest 6-byte real. With
  // 1 / 1.609344 (310.6855961...) it would be 89 16 9D C1 57 1B.
  EXPECT_EQ(Hex(TripFigures.TripMiles), "89 B4 93 C1 57 1B");
  EXPECT_NEAR(static_cast<double>(TripFigures.TripMiles), 310.685595, 1e-9);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.Fuel1Cost), 45.0L);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.Fuel2Cost), 16.0L);
}

// A trip whose figures are each one exact product or quotient of the inputs
// and the constants, so that each stored figure is the nearest 6-byte real of
// that exact value: 320 miles, 40 litres for 64 in all.
struct StoredCase {
  const char* name;
  std::uint16_t gallon_kind;
  std::vector<std::pair<Real48 FuelUnit::TTripFigures::*, const char*>> bytes;
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredFiguresTest : public TripFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredFiguresTest, EachIsTheNearestRealOfTheExactResult) {
  const StoredCase& c = GetParam();
  Enter({"", {"320", "40", "64", "0", "0"}, {0, 0, 0}, [&](Options::TConfigRecord& config) {
           config.GallonKind = c.gallon_kind;
         }});
  FuelUnit::CalcBtnClick(window_);
  ASSERT_TRUE(messages_.shown.empty());
  for (const auto& [member, bytes] : c.bytes) {
    EXPECT_EQ(Hex(TripFigures.*member), bytes) << static_cast<double>(TripFigures.*member);
  }
}

using Figures = FuelUnit::TTripFigures;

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

TEST_F(ApplyStateTest, BothTankSizesZeroFallBackToFiftyFiveLitresInTheTotal) {
  Enter({"", {"320", "20", "30", "20", "20"}, {0, 0, 0}, [](Options::TConfigRecord& c) {
           c.TankSize1 = Real48();
           c.TankSize2 = Real48();
         }});
  FuelUnit::CalcBtnClick(window_);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.TankTotalLitres), 55.0L);
  EXPECT_EQ(window_.Text(Control::Fdata_8), "0.00") << "one tank: tank 1's size is shown";
}

TEST_F(ApplyStateTest, TextThatIsNotANumberEndsTheRunAfterTheBoxesBeforeIt) {
  Enter({"", {"320", "", "abc", "0", "0"}});
  TripFigures.Fuel1Cost = Real48(7.0L);
  try {
    FuelUnit::CalcBtnClick(window_);
    FAIL() << "no error raised";
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(window_.Text(Control::Edit_2), "0") << "empty boxes are filled first";
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.TripMiles), 320.0L);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.Fuel1Cost), 7.0L);
  EXPECT_EQ(window_.Text(Control::CostPan), "0");
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ApplyStateTest, ANumberTooLargeForTheRealOverflows) {
  Enter({"", {"320", "40", "60", "1", "2e38"}});
  EXPECT_THROW(FuelUnit::CalcBtnClick(window_), rtl::EOverflow);
  EXPECT_EQ(static_cast<rtl::Extended>(TripFigures.Fuel2Litres), 1.0L);
}

TEST(IsNearZeroTest, BoundsAreStrictAndUseTheStoredValue) {
  EXPECT_FALSE(FuelUnit::IsNearZero(Real48(0.05L)));
  EXPECT_FALSE(FuelUnit::IsNearZero(Real48(-0.05L)));
  EXPECT_TRUE(FuelUnit::IsNearZero(Real48(0.049L)));
  EXPECT_TRUE(FuelUnit::IsNearZero(Real48(-0.049L)));
  EXPECT_TRUE(FuelUnit::IsNearZero(Real48()));
}

}  // namespace
