// A logged trip: what an Apply leaves, kept without losing a bit, and the
// checks every trip passes before it is written.
#include "core/log/logged_trip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log_test_trips.h"
#include "core/settings/settings_file.h"
#include "core/text/number_text.h"
#include "core/trip/trip_calculation.h"
#include "support/worked_trips.h"

namespace {

using Runtime::Real48;
using TripLog::LoggedTrip;

// Six bytes as Real48 lays them out.
using Bytes6 = std::array<std::uint8_t, 6>;

// Comparing bytes shows a difference of a single bit that an EXPECT_NEAR would let pass. Whatever
// the double holds beyond six bytes is rounded off here, so equal bytes alone do not prove equal
// values.
Bytes6 BytesOf(double value) {
  return Real48(static_cast<Runtime::Extended>(value)).Bytes();
}

// The both-fuels worked trip: 500 km on 30 litres at 1.5 a litre and 20 at
// 0.8, UK gallons, two tanks. By hand: 500 km = 310.69 miles; costs 45 and
// 16, 61 in all; saving 45 x 20 / 30 - 16 = 14; 6.21 miles a litre, 28.25
// a UK gallon, 10.00 km a litre.
TEST(LoggedTripOf, KeepsWhatApplyWorkedOutWhatWasTypedAndTheSettings) {
  // Picked by position, so the hand-worked figures hold only while the both-fuels trip stays third
  // in the table.
  const auto& worked = TestingSupport::kWorkedTrips[2];
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  // The second tank counts towards the range: 1150 km at 10 km a litre is 115 litres, these 60 and
  // 55 from the default first tank.
  settings.TankSize2 = Real48(60.0L);
  settings.VehicleName.SetText("Ré 5");
  settings.CurrencyName.SetText("Euro");
  Trip::TripInputs inputs;
  for (std::size_t i = 0; i < 5; ++i) inputs.boxes[i] = worked.typed[i];
  inputs.distance_unit = inputs.fuel1_cost_mode = inputs.fuel2_cost_mode = 1;
  const Trip::TripOutcome outcome = Trip::WorkOutTrip(inputs, {}, settings);
  // std::get throws, and so fails the test, if the calculation ended in anything but results. The
  // reference points into outcome, which has to outlive it.
  const auto& figures = std::get<Trip::TripResults>(outcome.then).figures;

  const LoggedTrip trip =
      TripLog::LoggedTripOf(figures, TripLog::TypedEntryOf(inputs), settings, {2024, 3, 5});

  // The id stays 0 until a log stores the trip and gives it one.
  EXPECT_EQ(trip.id, 0);
  EXPECT_EQ(TripLog::DateText(trip.date), "2024-03-05");
  EXPECT_EQ(trip.vehicle, "Ré 5");
  EXPECT_EQ(trip.currency, "Euro");
  EXPECT_EQ(trip.gallon_kind, TripLog::kUkGallon);
  EXPECT_EQ(trip.distance, 500.0);  // as typed, not the miles
  EXPECT_EQ(trip.distance_unit, TripLog::kKilometres);
  EXPECT_NEAR(trip.miles, 310.69, 0.005);
  EXPECT_EQ(trip.fuel1_litres, 30.0);
  EXPECT_EQ(trip.fuel2_litres, 20.0);
  EXPECT_EQ(trip.fuel1_cost_typed, 1.5);
  EXPECT_EQ(trip.fuel1_cost_mode, TripLog::kCostPerLitre);
  EXPECT_NEAR(trip.fuel1_cost, 45.0, 1e-9);
  // 0.8 has no exact binary form, and six bytes hold it as about 0.80000000000018190. Equality
  // with the double 0.8 would fail, so the bytes are compared. The 1.5 above is exact in both
  // forms and can use plain equality.
  EXPECT_EQ(BytesOf(trip.fuel2_cost_typed), Real48(0.8L).Bytes());  // the typed 0.8
  EXPECT_EQ(trip.fuel2_cost_mode, TripLog::kCostPerLitre);
  EXPECT_NEAR(trip.fuel2_cost, 16.0, 1e-9);
  EXPECT_NEAR(trip.total_cost, 61.0, 1e-9);
  EXPECT_NEAR(trip.saving, 14.0, 1e-9);
  EXPECT_NEAR(trip.miles_per_litre, 6.21, 0.005);
  EXPECT_NEAR(trip.miles_per_gallon, 28.25, 0.005);
  EXPECT_NEAR(trip.km_per_litre, 10.00, 0.005);
  // 61 / 310.69 x 100 = 19.63; for kilometres, 61 / 500 x 100 = 12.20.
  EXPECT_NEAR(trip.cost_per_100_miles, 19.63, 0.005);
  EXPECT_NEAR(trip.cost_per_100_km, 12.20, 0.005);
  // 6.2137 miles a litre on 115 litres is 714.6, which the half-mile margin accepts as 715.
  EXPECT_NEAR(trip.max_miles_per_tank, 715, 0.5);
  EXPECT_NEAR(trip.max_km_per_tank, 1150, 0.5);
}

// Each number of each worked trip narrows back to the very six bytes the
// calculation stored: nothing was lost on the way to a double.
TEST(LoggedTripOf, EveryNumberIsTheSixByteRealTheCalculationStored) {
  for (const auto& worked : TestingSupport::kWorkedTrips) {
    SCOPED_TRACE(worked.name);
    Settings::SettingsRecord settings{};
    Settings::SetDefaults(settings);
    settings.GallonKind = worked.us_gallons ? 1 : 0;
    if (worked.second_tank) settings.TankSize2 = Real48(60.0L);
    Trip::TripInputs inputs;
    for (std::size_t i = 0; i < 5; ++i) inputs.boxes[i] = worked.typed[i];
    inputs.distance_unit = worked.lists[0];
    inputs.fuel1_cost_mode = worked.lists[1];
    inputs.fuel2_cost_mode = worked.lists[2];
    // Held whole: a reference into the returned outcome would outlive it.
    const Trip::TripOutcome outcome = Trip::WorkOutTrip(inputs, {}, settings);
    const Trip::TripFigures& f = std::get<Trip::TripResults>(outcome.then).figures;
    const LoggedTrip t =
        TripLog::LoggedTripOf(f, TripLog::TypedEntryOf(inputs), settings, {2024, 1, 1});
    // The distance and the two costs as typed are not taken from the calculation's figures, so the
    // last three rows get their expected value from the box text itself, read and narrowed to six
    // bytes.
    const std::pair<double, Real48> pairs[] = {
        {t.miles, f.TripMiles},
        {t.fuel1_litres, f.Fuel1Litres},
        {t.fuel2_litres, f.Fuel2Litres},
        {t.fuel1_cost, f.Fuel1Cost},
        {t.fuel2_cost, f.Fuel2Cost},
        {t.total_cost, f.TotalCost},
        {t.miles_per_gallon, f.MilesPerGallon},
        {t.miles_per_litre, f.MilesPerLitre},
        {t.km_per_litre, f.KmPerLitre},
        {t.cost_per_100_miles, f.CostPer100Miles},
        {t.cost_per_100_km, f.CostPer100Km},
        {t.max_miles_per_tank, f.MaxMilesPerTank},
        {t.max_km_per_tank, f.MaxKmPerTank},
        {t.saving, f.CostSaving},
        {t.distance, Real48(Runtime::StrToFloat(worked.typed[0]))},
        {t.fuel1_cost_typed, Real48(Runtime::StrToFloat(worked.typed[2]))},
        {t.fuel2_cost_typed, Real48(Runtime::StrToFloat(worked.typed[4]))}};
    int index = 0;
    for (const auto& [logged, stored] : pairs) {
      EXPECT_EQ(BytesOf(logged), stored.Bytes()) << "number " << index;
      // And equal as values: not merely rounding to the same bytes.
      EXPECT_EQ(static_cast<Runtime::Extended>(logged), static_cast<Runtime::Extended>(stored))
          << "number " << index;
      ++index;
    }
  }
}

// The claim the log rests on, for the extremes and a spread of patterns:
// a double holds any 6-byte real exactly, as LoggedTripOf takes it.
TEST(LoggedTripOf, KeepsEverySixByteRealExactly) {
  // Byte 0 is the exponent plus 129; the other five are the fraction from its lowest byte up, with
  // the sign in the top bit of the last. For 0.1, 0x7D is 125 - 129 = -4, the fraction
  // 0x4CCCCCCCCD / 2^39 is about 0.6, and 1.6 x 2^-4 = 0.1.
  std::vector<Bytes6> patterns = {
      {0x01, 0x00, 0x00, 0x00, 0x00, 0x00},  // 2^-128, the smallest
      {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // -(2 - 2^-39) * 2^-128
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // the largest, 1.7e38
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // its negative
      {0x81, 0x01, 0x00, 0x00, 0x00, 0x00},  // 1 + 2^-39: the last bit
      {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C},  // 0.1
  };
  // The fixed start gives the same 20000 patterns on each run, so a failure can be repeated. The
  // multiplication below wraps modulo 2^64, which unsigned arithmetic allows.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    Bytes6 bytes;
    // Takes bits 16 to 63 of the state. The lowest bits of a generator of this kind repeat after a
    // few steps and would make poor patterns.
    for (int b = 0; b < 6; ++b) bytes[b] = static_cast<std::uint8_t>(state >> (8 * b + 16));
    if (bytes[0] == 0) bytes[0] = 1;  // exponent 0 is zero, whatever the rest
    patterns.push_back(bytes);
  }
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  for (const Bytes6& bytes : patterns) {
    const Real48 real = Real48::FromBytes(bytes);
    // The same real goes in by both routes, through the figures and through the typed entry, so
    // each conversion is tested.
    Trip::TripFigures figures;
    figures.MilesPerGallon = real;
    const LoggedTrip trip = TripLog::LoggedTripOf(figures, {real, 0, {}, 0, {}, 0}, settings, {});
    // An ASSERT, so the first bad pattern ends the test instead of thousands of them filling the
    // output.
    ASSERT_EQ(static_cast<Runtime::Extended>(trip.miles_per_gallon),
              static_cast<Runtime::Extended>(real));
    ASSERT_EQ(BytesOf(trip.miles_per_gallon), bytes);
    ASSERT_EQ(BytesOf(trip.distance), bytes);
  }
}

// List positions are folded to the 0 or 1 that TripProblem demands: 2 and 5 become 1, and 0 stays
// 0.
TEST(TypedEntryOf, ReadsTheBoxesAsApplyAndTakesAnyItemAbove0AsOne) {
  Trip::TripInputs inputs;
  inputs.boxes = {"500", "30", "1.5", "20", "0.8"};
  inputs.distance_unit = 2;
  inputs.fuel1_cost_mode = 0;
  inputs.fuel2_cost_mode = 5;
  const TripLog::TypedEntry typed = TripLog::TypedEntryOf(inputs);
  EXPECT_EQ(typed.distance.Bytes(), Real48(500.0L).Bytes());
  EXPECT_EQ(typed.fuel1_cost.Bytes(), Real48(1.5L).Bytes());
  EXPECT_EQ(typed.fuel2_cost.Bytes(), Real48(0.8L).Bytes());
  EXPECT_EQ(typed.distance_unit, 1);
  EXPECT_EQ(typed.fuel1_cost_mode, 0);
  EXPECT_EQ(typed.fuel2_cost_mode, 1);
}

// GallonKind can hold more than 0 and 1. Kind 3 is logged as 1, because TripProblem accepts
// nothing but 0 or 1 in a trip.
TEST(LoggedTripOf, AnyGallonKindButZeroIsTheUsGallon) {
  Settings::SettingsRecord settings{};
  Settings::SetDefaults(settings);
  for (const auto& [kind, expected] : {std::pair{0, 0}, {1, 1}, {3, 1}}) {
    settings.GallonKind = static_cast<std::uint16_t>(kind);
    EXPECT_EQ(TripLog::LoggedTripOf({}, {}, settings, {2024, 1, 1}).gallon_kind, expected) << kind;
  }
}

struct DateCase {
  const char* text;
  std::optional<Runtime::Date> date;
};

// The form is strict: four, two and two digits joined by hyphens, nothing before or after, and a
// day that exists in its month.
TEST(ParseDate, ReadsCalendarDaysAlone) {
  const DateCase cases[] = {
      {"2024-03-05", Runtime::Date{2024, 3, 5}},
      {"2024-02-29", Runtime::Date{2024, 2, 29}},  // a leap year
      {"2000-02-29", Runtime::Date{2000, 2, 29}},  // divisible by 400
      {"0001-01-01", Runtime::Date{1, 1, 1}},
      {"9999-12-31", Runtime::Date{9999, 12, 31}},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},  // divisible by 100
      {"2024-04-31", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2024-3-05", std::nullopt},
      {"2024/03/05", std::nullopt},
      {"2024-03-5x", std::nullopt},
      {"2024-03-0:", std::nullopt},  // ':' follows '9': day 10 if taken for a digit
      {"2024-03-05 ", std::nullopt},
      {"+024-03-05", std::nullopt},
      {"", std::nullopt},
  };
  for (const DateCase& c : cases) {
    const auto parsed = TripLog::ParseDate(c.text);
    // Asserted, so that past the next line both optionals hold a value and can be dereferenced.
    ASSERT_EQ(parsed.has_value(), c.date.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(TripLog::CompareDates(*parsed, *c.date), 0) << c.text;
    EXPECT_EQ(TripLog::DateText(*parsed), c.text);
  }
}

// Only the sign of the result is relied on. 31 January against 1 February would come out backwards
// if the day were compared before the month.
TEST(CompareDates, OrdersByYearThenMonthThenDay) {
  EXPECT_LT(TripLog::CompareDates({2024, 1, 31}, {2024, 2, 1}), 0);
  EXPECT_GT(TripLog::CompareDates({2024, 2, 1}, {2024, 1, 31}), 0);
  EXPECT_LT(TripLog::CompareDates({2023, 12, 31}, {2024, 1, 1}), 0);
  EXPECT_LT(TripLog::CompareDates({2024, 3, 4}, {2024, 3, 5}), 0);
  EXPECT_EQ(TripLog::CompareDates({2024, 3, 5}, {2024, 3, 5}), 0);
}

// Decoded by plain bit arithmetic, C0 80 would give 0, which has a one-byte form; ED A0 80 gives
// U+D800; F4 90 80 80 gives U+110000, one past the last code point. In the last case 28 lies
// outside 80 to BF, the range of continuation bytes.
TEST(IsValidUtf8, RefusesWhatIsNotWellFormed) {
  const std::pair<const char*, bool> cases[] = {
      {"Mazda Bongo", true},
      {"R\xC3\xA9", true},          // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x9A\x90", true},   // a minibus, four bytes
      {"\xC3", false},              // cut short
      {"\xC0\x80", false},          // overlong NUL
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},              // a stray continuation byte
      {"\xE2\x28\xA1", false},      // a lead byte without its continuation
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(TripLog::IsValidUtf8(text), valid) << text;
}

// An empty answer means the trip is fit to be written. A default trip with two good names already
// passes, so in each case the spoilt field is the sole cause of the message.
TEST(TripProblem, NamesWhatMakesATripUnfitForTheLog) {
  LoggedTrip good;
  good.vehicle = "Ré";
  good.currency = "€";
  EXPECT_EQ(TripLog::TripProblem(good), "");
  struct Case {
    const char* name;
    void (*spoil)(LoggedTrip&);
    const char* problem;
  };
  const Case cases[] = {
      {"date",
       [](LoggedTrip& t) {
         t.date = {2023, 2, 29};
       },
       "the date is not a day of the calendar"},
      {"unit", [](LoggedTrip& t) { t.distance_unit = 2; }, "distance_unit is not 0 or 1"},
      {"mode 1", [](LoggedTrip& t) { t.fuel1_cost_mode = -1; }, "fuel1_cost_mode is not 0 or 1"},
      {"mode 2", [](LoggedTrip& t) { t.fuel2_cost_mode = 7; }, "fuel2_cost_mode is not 0 or 1"},
      {"gallon", [](LoggedTrip& t) { t.gallon_kind = 2; }, "gallon_kind is not 0 or 1"},
      {"nan", [](LoggedTrip& t) { t.miles = std::nan(""); }, "miles is not a finite number"},
      {"infinity", [](LoggedTrip& t) { t.saving = -std::numeric_limits<double>::infinity(); },
       "saving is not a finite number"},
      {"vehicle", [](LoggedTrip& t) { t.vehicle = "R\xE9"; }, "the vehicle's name is not UTF-8"},
      {"currency", [](LoggedTrip& t) { t.currency = "\xC0\x80"; },
       "the currency's name is not UTF-8"},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps one spoilt field from hiding the next.
    LoggedTrip spoilt = good;
    c.spoil(spoilt);
    EXPECT_EQ(TripLog::TripProblem(spoilt), c.problem) << c.name;
  }
}

}  // namespace
