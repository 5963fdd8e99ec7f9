#include "core/trip/trip_report.h"

#include "core/trip/trip_calculation.h"
#include "core/messages/messages.h"
#include "core/desktop/clipboard.h"
#include "core/text/number_text.h"

namespace FuelUnit {

std::array<rtl::ShortString, 20> ReportLines;
std::string ClipBuffer;

namespace {

using rtl::ShortString;

constexpr rtl::Extended kMilesToKilometres = 1.609344L;
constexpr int kDecimals = 2;

struct Field {
  const char* label;
  rtl::Real48 TTripFigures::*member;
  int width;
};

// The seven results, common to both layouts.
constexpr Field kResults[] = {
    {"Miles Per Gallon:  ", &TTripFigures::MilesPerGallon, 11},
    {"Miles Per Litre:   ", &TTripFigures::MilesPerLitre, 11},
    {"Kilometres Per Ltr:", &TTripFigures::KmPerLitre, 11},
    {"Cost Per 100 Miles:", &TTripFigures::CostPer100Miles, 11},
    {"Cost Per 100 Kmtrs:", &TTripFigures::CostPer100Km, 11},
    {"Max Miles Per Tank:", &TTripFigures::MaxMilesPerTank, 11},
    {"Max Kmtrs Per Tank:", &TTripFigures::MaxKmPerTank, 11},
};

ShortString FieldLine(const Field& field) {
  return ShortString(field.label) +
         FormatNumField(TripFigures.*field.member, field.width, kDecimals).str();
}

// Lines 1 to 4: header, totals rule, currency, trip distance.
std::size_t SetCommonLines(const FuelWindow& window, const rtl::TDate& today) {
  ReportLines[0] = PadRight(window.Text(Control::NamePan), 13) +
                   "Fuel: " + rtl::FormatDateTime("dd mmm yyyy", today);
  ReportLines[1] = "----------- Totals -----------";
  ReportLines[2] =
      ShortString("Display Currency:") + PadLeft(window.Text(Control::CrcyPan), 13).str();
  const bool kilometres = window.ItemIndex(Control::DistaPick) > 0;
  const rtl::Real48 distance =
      kilometres ? rtl::Real48(TripFigures.TripMiles * kMilesToKilometres) : TripFigures.TripMiles;
  ReportLines[3] = ShortString("Trip ") + (kilometres ? "Kilometres:" : "Miles:     ") +
                   FormatNumField(distance, 14, kDecimals).str();
  return 4;
}

void JoinLines(std::size_t count) {
  ClipBuffer.clear();
  for (std::size_t i = 0; i < count; ++i) ClipBuffer += ReportLines[i].str() + "\r\n";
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

ShortString FormatNumField(rtl::Real48 value, int width, int digits) {
  return PadLeft(rtl::FloatToStrF(value, rtl::TFloatFormat::ffNumber, width, digits), width);
}

void SetMonoBuffer(const FuelWindow& window, const rtl::TDate& today) {
  std::size_t n = SetCommonLines(window, today);
  const Field totals[] = {
      {"Tank Size Litres:", &TTripFigures::Tank1Litres, 13},
      {"Fuel Used Litres:", &TTripFigures::Fuel1Litres, 13},
      {"Total Fuel Cost: ", &TTripFigures::Fuel1Cost, 13},
  };
  for (const Field& f : totals) ReportLines[n++] = FieldLine(f);
  ReportLines[n++] = "---------- Results -----------";
  for (const Field& f : kResults) ReportLines[n++] = FieldLine(f);
  JoinLines(n);
}

void SetDualBuffer(const FuelWindow& window, const rtl::TDate& today) {
  std::size_t n = SetCommonLines(window, today);
  ReportLines[n++] = FieldLine({"Total Tank Sizes:", &TTripFigures::TankTotalLitres, 13});
  ReportLines[n++] = "----------- Fuel 1 -----------";
  ReportLines[n++] = FieldLine({"Fuel Used Litres:", &TTripFigures::Fuel1Litres, 13});
  ReportLines[n++] = FieldLine({"Fuel Cost 1:", &TTripFigures::Fuel1Cost, 18});
  ReportLines[n++] = "----------- Fuel 2 -----------";
  ReportLines[n++] = FieldLine({"Fuel Used Litres:", &TTripFigures::Fuel2Litres, 13});
  ReportLines[n++] = FieldLine({"Fuel Cost 2:", &TTripFigures::Fuel2Cost, 18});
  ReportLines[n++] = FieldLine({"Cost Saving:", &TTripFigures::CostSaving, 18});
  ReportLines[n++] = "------ Combined Results ------";
  for (const Field& f : kResults) ReportLines[n++] = FieldLine(f);
  JoinLines(n);
}

void ClipBtnClick(FuelWindow& window, const rtl::TDate& today) {
  if (window.Text(Control::Fdata_1) == "0") {
    ShowMess::ShowInfoMessage("Nothing to COPY - Apply first.", 0);
    window.SetFocus(Control::Edit_1);
    return;
  }
  if (IsNearZero(TripFigures.Fuel2Litres)) {
    SetMonoBuffer(window, today);
  } else {
    SetDualBuffer(window, today);
  }
  // What the clipboard takes ends at the first NUL, as a C string would.
  rtl::ClipboardSetText(std::string_view(ClipBuffer.c_str()));
  ShowMess::ShowInfoMessage("Results copied to clipboard.", 3);
  window.SetFocus(Control::Edit_1);
}

}  // namespace FuelUnit
