#include "core/trip/trip_report.h"

#include "core/desktop/clipboard.h"
#include "core/messages/messages.h"
#include "core/text/number_text.h"
#include "core/trip/trip_calculation.h"

namespace Trip {

std::array<runtime::ShortString, 20> ReportLines;
std::string ReportText;

namespace {

using runtime::ShortString;

constexpr int kDecimals = 2;

struct Field {
  const char* label;
  runtime::Real48 TripFigures::*member;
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

ShortString FieldLine(const Field& field) {
  return ShortString(field.label) +
         FormatNumField(LastTrip.*field.member, field.width, kDecimals).str();
}

// Lines 1 to 4: header, totals rule, currency, trip distance.
std::size_t SetCommonLines(const MainWindowView& window, const runtime::Date& today) {
  ReportLines[0] = PadRight(window.Text(Control::VehicleNamePanel), 13) +
                   "Fuel: " + runtime::FormatDateTime("dd mmm yyyy", today);
  ReportLines[1] = "----------- Totals -----------";
  ReportLines[2] =
      ShortString("Display Currency:") + PadLeft(window.Text(Control::CurrencyPanel), 13).str();
  const bool kilometres = window.ItemIndex(Control::DistanceUnitList) > 0;
  const runtime::Real48 distance =
      kilometres ? runtime::Real48(LastTrip.TripMiles * kMilesToKilometres) : LastTrip.TripMiles;
  ReportLines[3] = ShortString("Trip ") + (kilometres ? "Kilometres:" : "Miles:     ") +
                   FormatNumField(distance, 14, kDecimals).str();
  return 4;
}

void JoinLines(std::size_t count) {
  ReportText.clear();
  for (std::size_t i = 0; i < count; ++i) ReportText += ReportLines[i].str() + "\r\n";
}

}  // namespace

ShortString PadLeft(const ShortString& text, int width) {
  const auto length = static_cast<int>(text.Length());
  return length >= width ? text : ShortString(std::string(width - length, ' ') + text.str());
}

ShortString PadRight(const ShortString& text, int width) {
  const auto length = static_cast<int>(text.Length());
  return length >= width ? text : text + std::string(width - length, ' ');
}

ShortString FormatNumField(runtime::Real48 value, int width, int digits) {
  return PadLeft(runtime::FloatToStrF(value, runtime::FloatFormat::ffNumber, width, digits), width);
}

void BuildOneFuelReport(const MainWindowView& window, const runtime::Date& today) {
  std::size_t n = SetCommonLines(window, today);
  const Field totals[] = {
      {"Tank Size Litres:", &TripFigures::Tank1Litres, 13},
      {"Fuel Used Litres:", &TripFigures::Fuel1Litres, 13},
      {"Total Fuel Cost: ", &TripFigures::Fuel1Cost, 13},
  };
  for (const Field& f : totals) ReportLines[n++] = FieldLine(f);
  ReportLines[n++] = "---------- Results -----------";
  for (const Field& f : kResults) ReportLines[n++] = FieldLine(f);
  JoinLines(n);
}

void BuildTwoFuelReport(const MainWindowView& window, const runtime::Date& today) {
  std::size_t n = SetCommonLines(window, today);
  ReportLines[n++] = FieldLine({"Total Tank Sizes:", &TripFigures::TankTotalLitres, 13});
  ReportLines[n++] = "----------- Fuel 1 -----------";
  ReportLines[n++] = FieldLine({"Fuel Used Litres:", &TripFigures::Fuel1Litres, 13});
  ReportLines[n++] = FieldLine({"Fuel Cost 1:", &TripFigures::Fuel1Cost, 18});
  ReportLines[n++] = "----------- Fuel 2 -----------";
  ReportLines[n++] = FieldLine({"Fuel Used Litres:", &TripFigures::Fuel2Litres, 13});
  ReportLines[n++] = FieldLine({"Fuel Cost 2:", &TripFigures::Fuel2Cost, 18});
  ReportLines[n++] = FieldLine({"Cost Saving:", &TripFigures::CostSaving, 18});
  ReportLines[n++] = "------ Combined Results ------";
  for (const Field& f : kResults) ReportLines[n++] = FieldLine(f);
  JoinLines(n);
}

void ClipClicked(MainWindowView& window, const runtime::Date& today) {
  if (window.Text(Control::MilesPerGallonPanel) == "0") {
    UserMessages::ShowInfoMessage("Nothing to COPY - Apply first.", 0);
    window.SetFocus(Control::DistanceBox);
    return;
  }
  if (IsNearZero(LastTrip.Fuel2Litres)) {
    BuildOneFuelReport(window, today);
  } else {
    BuildTwoFuelReport(window, today);
  }
  // What the clipboard takes ends at the first NUL, as a C string would.
  runtime::ClipboardSetText(std::string_view(ReportText.c_str()));
  UserMessages::ShowInfoMessage("Results copied to clipboard.", 3);
  window.SetFocus(Control::DistanceBox);
}

}  // namespace Trip
