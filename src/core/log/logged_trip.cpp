/*
 * Turns the outcome of one calculation into a trip record and checks whether such a record is fit
 * to store. TypedEntryOf reads the typed boxes first; LoggedTripOf then joins that entry with the
 * calculated figures, the settings and a date, widening 6-byte reals to doubles and reducing list
 * items to 0 or 1. It does not check its result: TripProblem does that as a separate call, leaning
 * on IsValidDate and IsValidUtf8. The date functions share one rule of validity, so a text
 * ParseDate accepts names a real day. Nothing here keeps state between calls.
 */
#include "core/log/logged_trip.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/text/number_text.h"

namespace TripLog {

namespace {

// A list's item as the log keeps it: 0, or 1 for any item above 0, as the
// calculation reads the lists.
int AsFlag(int item) {
  // Items -1 and 0 both give 0, while 1 and 2 both give 1.
  return item > 0 ? 1 : 0;
}

double Widened(Runtime::Real48 value) {
  // Exact: 40 significant bits and an exponent a double holds.
  return static_cast<double>(static_cast<Runtime::Extended>(value));
}

bool IsLeapYear(int year) {
  // 2024 divides by 4 but not by 100, so it is a leap year; 1900 divides by 100 but not by 400, so
  // it is not; 2000 divides by 400, so it is.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  // The month must already be 1 to 12, since month - 1 indexes the table unchecked. February 2024
  // takes 29 in place of the table's 28.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Reads boxes 0, 2 and 4 only; LoggedTripOf takes the litres from the figures instead. Each value
// passes through Real48, so the entry holds the rounded 6-byte value and not every digit that was
// typed.
TypedEntry TypedEntryOf(const Trip::TripInputs& inputs) {
  TypedEntry typed;
  typed.distance = Runtime::Real48(Runtime::StrToFloat(inputs.boxes[0]));
  typed.distance_unit = AsFlag(inputs.distance_unit);
  typed.fuel1_cost = Runtime::Real48(Runtime::StrToFloat(inputs.boxes[2]));
  typed.fuel1_cost_mode = AsFlag(inputs.fuel1_cost_mode);
  typed.fuel2_cost = Runtime::Real48(Runtime::StrToFloat(inputs.boxes[4]));
  typed.fuel2_cost_mode = AsFlag(inputs.fuel2_cost_mode);
  return typed;
}

LoggedTrip LoggedTripOf(const Trip::TripFigures& figures, const TypedEntry& typed,
                        const Settings::SettingsRecord& settings, const Runtime::Date& date) {
  // Each cost is kept twice, as typed with its mode and as the total from the figures. For 40
  // litres at 1.5 per litre, fuel1_cost_typed is 1.5, fuel1_cost_mode is 1 and fuel1_cost is the
  // total of 60.
  LoggedTrip trip;
  trip.date = date;
  trip.vehicle = settings.VehicleName.Text();
  trip.distance = Widened(typed.distance);
  trip.distance_unit = AsFlag(typed.distance_unit);
  trip.miles = Widened(figures.TripMiles);
  trip.fuel1_litres = Widened(figures.Fuel1Litres);
  trip.fuel2_litres = Widened(figures.Fuel2Litres);
  trip.fuel1_cost_typed = Widened(typed.fuel1_cost);
  trip.fuel1_cost_mode = AsFlag(typed.fuel1_cost_mode);
  trip.fuel1_cost = Widened(figures.Fuel1Cost);
  trip.fuel2_cost_typed = Widened(typed.fuel2_cost);
  trip.fuel2_cost_mode = AsFlag(typed.fuel2_cost_mode);
  trip.fuel2_cost = Widened(figures.Fuel2Cost);
  trip.total_cost = Widened(figures.TotalCost);
  // The calculation takes any kind but 0 as the US gallon.
  trip.gallon_kind = settings.GallonKind == 0 ? kUkGallon : kUsGallon;
  trip.currency = settings.CurrencyName.Text();
  trip.miles_per_gallon = Widened(figures.MilesPerGallon);
  trip.miles_per_litre = Widened(figures.MilesPerLitre);
  trip.km_per_litre = Widened(figures.KmPerLitre);
  trip.cost_per_100_miles = Widened(figures.CostPer100Miles);
  trip.cost_per_100_km = Widened(figures.CostPer100Km);
  trip.max_miles_per_tank = Widened(figures.MaxMilesPerTank);
  trip.max_km_per_tank = Widened(figures.MaxKmPerTank);
  trip.saving = Widened(figures.CostSaving);
  return trip;
}

// Takes one character at a time: the lead byte gives the length and the first bits, each byte
// after it adds six more, and the finished code is then checked for range. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      // 0x80 to 0xBF cannot start a character, 0xC0 and 0xC1 could only start an overlong form,
      // and 0xF5 and above would lie beyond U+10FFFF.
      return false;
    }
    // Here i is below the size, so the subtraction cannot wrap. A character cut off by the end of
    // the text is refused before its missing bytes are read.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // For the bytes E2 82 AC the lead leaves 0x2, the second byte makes it 0x82 and the third
      // 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string TripProblem(const LoggedTrip& trip) {
  // Only the first problem is reported, in the order date, lists, numbers, names.
  if (!IsValidDate(trip.date)) return "the date is not a day of the calendar";
  const std::pair<const char*, int> lists[] = {{"distance_unit", trip.distance_unit},
                                               {"fuel1_cost_mode", trip.fuel1_cost_mode},
                                               {"fuel2_cost_mode", trip.fuel2_cost_mode},
                                               {"gallon_kind", trip.gallon_kind}};
  for (const auto& [name, item] : lists) {
    if (item != 0 && item != 1) return std::string(name) + " is not 0 or 1";
  }
  const std::pair<const char*, double> numbers[] = {{"distance", trip.distance},
                                                    {"miles", trip.miles},
                                                    {"fuel1_litres", trip.fuel1_litres},
                                                    {"fuel2_litres", trip.fuel2_litres},
                                                    {"fuel1_cost_typed", trip.fuel1_cost_typed},
                                                    {"fuel1_cost", trip.fuel1_cost},
                                                    {"fuel2_cost_typed", trip.fuel2_cost_typed},
                                                    {"fuel2_cost", trip.fuel2_cost},
                                                    {"total_cost", trip.total_cost},
                                                    {"miles_per_gallon", trip.miles_per_gallon},
                                                    {"miles_per_litre", trip.miles_per_litre},
                                                    {"km_per_litre", trip.km_per_litre},
                                                    {"cost_per_100_miles", trip.cost_per_100_miles},
                                                    {"cost_per_100_km", trip.cost_per_100_km},
                                                    {"max_miles_per_tank", trip.max_miles_per_tank},
                                                    {"max_km_per_tank", trip.max_km_per_tank},
                                                    {"saving", trip.saving}};
  for (const auto& [name, value] : numbers) {
    if (!std::isfinite(value)) return std::string(name) + " is not a finite number";
  }
  if (!IsValidUtf8(trip.vehicle)) return "the vehicle's name is not UTF-8";
  if (!IsValidUtf8(trip.currency)) return "the currency's name is not UTF-8";
  return "";
}

bool IsValidDate(const Runtime::Date& date) {
  // The order of the tests matters: && stops at the first false one, so DaysInMonth is only called
  // with a month it can index.
  return date.Year >= 1 && date.Year <= 9999 && date.Month >= 1 && date.Month <= 12 &&
         date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

std::string DateText(const Runtime::Date& date) {
  char text[32];
  // The padding gives a valid date the ten characters ParseDate demands; year 5 becomes 0005. The
  // date is not checked here.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::optional<Runtime::Date> ParseDate(std::string_view text) {
  // The size is tested first, so that positions 4 and 7 are sure to exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // A sign, a space or a letter turns the whole part into -1, which IsValidDate refuses for a
      // year, a month or a day. So "2024-0x-05" gives month -1 and fails the same test as
      // "2024-13-05".
      if (!Runtime::IsDigit(text[i])) return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const Runtime::Date date{number(0, 4), number(5, 2), number(8, 2)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

int CompareDates(const Runtime::Date& a, const Runtime::Date& b) {
  // A smaller unit counts only when the larger ones are equal. Validity is not checked.
  if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
  if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
  if (a.Day != b.Day) return a.Day < b.Day ? -1 : 1;
  return 0;
}

}  // namespace TripLog
