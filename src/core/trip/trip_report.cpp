/*
 * Lays a trip's figures out as fixed-width lines and joins them into one text. Both builders fill
 * the four shared lines first, then append their own through a running index and finish with the
 * same seven results. Only after that does JoinLines rebuild report.text from the slots, and
 * ClipboardText reads that text alone.
 */
#include "core/trip/trip_report.h"

#include "core/text/number_text.h"

namespace Trip {

namespace {

using Runtime::ShortString;

constexpr int kDecimals = 2;

// Label length and width must add up to 30 for a fitting value to end in column 30: 19 + 11 in
// kResults, 17 + 13 for fuel used, 12 + 18 for "Fuel Cost 1:".
struct Field {
  const char* label;
  Runtime::Real48 TripFigures::*member;
  int width;
};

// The seven results, common to both layouts.
constexpr Field kResults[] = {
    {"Miles Per Gallon:  ", &TripFigures::MilesPerGallon, 11},
    {"Miles Per Litre:   ", &TripFigures::MilesPerLitre, 11},
    {"Kilometres Per Ltr:", &TripFigures::KmPerLitre, 11},
    {"Cost Per 100 Miles:", &TripFigures::CostPer100Miles, 11},
    {"Cost Per 100 Kmtrs:", &TripFigures::CostPer100Km, 11},
    {"Max Miles Per Tank:", &TripFigures::MaxMilesPerTank, 11},
    {"Max Kmtrs Per Tank:", &TripFigures::MaxKmPerTank, 11},
};

ShortString FieldLine(const TripFigures& trip, const Field& field) {
  return ShortString(field.label) +
         FormatNumField(trip.*field.member, field.width, kDecimals).str();
}

// Lines 1 to 4: header, totals rule, currency, trip distance.
std::size_t SetCommonLines(const TripFigures& trip, const ReportHeading& heading,
                           const Runtime::Date& today, TripReport::Lines& lines) {
  // 13 for the name, 6 for "Fuel: " and 11 for the date make 30; a longer name is not cut but
  // pushes the date right.
  lines[0] =
      PadRight(heading.vehicle_name, 13) + "Fuel: " + Runtime::FormatDateTime("dd mmm yyyy", today);
  lines[1] = "----------- Totals -----------";
  lines[2] = ShortString("Display Currency:") + PadLeft(heading.currency_name, 13).str();
  const bool kilometres = heading.kilometres;
  const Runtime::Real48 distance =
      kilometres ? Runtime::Real48(trip.TripMiles * kMilesToKilometres) : trip.TripMiles;
  // Both unit labels are 11 characters, so 5 + 11 + 14 gives 30 in either unit.
  lines[3] = ShortString("Trip ") + (kilometres ? "Kilometres:" : "Miles:     ") +
             FormatNumField(distance, 14, kDecimals).str();
  // The next free slot, where the builders go on.
  return 4;
}

void JoinLines(TripReport& report, std::size_t count) {
  report.text.clear();
  // Stops at count, not at the array's end, because later slots may hold lines of an earlier
  // two-fuel build.
  for (std::size_t i = 0; i < count; ++i) report.text += report.lines[i].str() + "\r\n";
}

}  // namespace

ShortString PadLeft(const ShortString& text, int width) {
  const auto length = static_cast<int>(text.Length());
  // The length test must come first: a negative difference would become a huge unsigned blank
  // count.
  return length >= width ? text : ShortString(std::string(width - length, ' ') + text.str());
}

ShortString PadRight(const ShortString& text, int width) {
  const auto length = static_cast<int>(text.Length());
  return length >= width ? text : text + std::string(width - length, ' ');
}

ShortString FormatNumField(Runtime::Real48 value, int width, int digits) {
  // 1234.5 at width 11 becomes "1,234.50", 8 characters, and gets 3 blanks.
  return PadLeft(Runtime::FloatToStrF(value, Runtime::FloatFormat::ffNumber, width, digits), width);
}

void BuildOneFuelReport(const TripFigures& trip, const ReportHeading& heading,
                        const Runtime::Date& today, TripReport& report) {
  TripReport::Lines& lines = report.lines;
  std::size_t n = SetCommonLines(trip, heading, today, lines);
  // Taken from the heading, not from TripFigures, so FieldLine cannot make this line.
  lines[n++] =
      ShortString("Tank Size Litres:") + FormatNumField(heading.tank1_litres, 13, kDecimals).str();
  const Field totals[] = {
      {"Fuel Used Litres:", &TripFigures::Fuel1Litres, 13},
      {"Total Fuel Cost: ", &TripFigures::Fuel1Cost, 13},
  };
  for (const Field& f : totals) lines[n++] = FieldLine(trip, f);
  lines[n++] = "---------- Results -----------";
  for (const Field& f : kResults) lines[n++] = FieldLine(trip, f);
  JoinLines(report, n);
}

void BuildTwoFuelReport(const TripFigures& trip, const ReportHeading& heading,
                        const Runtime::Date& today, TripReport& report) {
  TripReport::Lines& lines = report.lines;
  std::size_t n = SetCommonLines(trip, heading, today, lines);
  lines[n++] = FieldLine(trip, {"Total Tank Sizes:", &TripFigures::TankTotalLitres, 13});
  lines[n++] = "----------- Fuel 1 -----------";
  lines[n++] = FieldLine(trip, {"Fuel Used Litres:", &TripFigures::Fuel1Litres, 13});
  lines[n++] = FieldLine(trip, {"Fuel Cost 1:", &TripFigures::Fuel1Cost, 18});
  lines[n++] = "----------- Fuel 2 -----------";
  lines[n++] = FieldLine(trip, {"Fuel Used Litres:", &TripFigures::Fuel2Litres, 13});
  lines[n++] = FieldLine(trip, {"Fuel Cost 2:", &TripFigures::Fuel2Cost, 18});
  lines[n++] = FieldLine(trip, {"Cost Saving:", &TripFigures::CostSaving, 18});
  lines[n++] = "------ Combined Results ------";
  // Starts at slot 13 and fills the last of the 20; one more line would need a larger Lines array.
  for (const Field& f : kResults) lines[n++] = FieldLine(trip, f);
  JoinLines(report, n);
}

std::string_view ClipboardText(const TripReport& report) {
  // The view points into report.text, so it holds only until the report is rebuilt or destroyed.
  return std::string_view(report.text.c_str());
}

}  // namespace Trip
