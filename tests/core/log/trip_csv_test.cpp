// The log as CSV: bytes written out by hand for three trips, read back the
// same; every bad line named with its number; numbers as the shortest text
// that reads back exactly.
#include "core/log/trip_csv.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log/log_test_trips.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::Dumps;
using TestingSupport::NamesIn;
using TestingSupport::ReadBytes;
using TestingSupport::TempFolder;
using TripLog::CsvError;
using TripLog::LoggedTrip;

// Twenty-four columns, in the order of the fields of each record. None holds the id, so a trip
// read back has id 0. This string must stay defined above kThreeTripsCsv, which is built from it
// at start-up.
const std::string kHeader =
    "date,vehicle,distance,distance_unit,miles,fuel1_litres,fuel2_litres,fuel1_cost_typed,"
    "fuel1_cost_mode,fuel1_cost,fuel2_cost_typed,fuel2_cost_mode,fuel2_cost,total_cost,gallon,"
    "currency,miles_per_gallon,miles_per_litre,km_per_litre,cost_per_100_miles,cost_per_100_km,"
    "max_miles_per_tank,max_km_per_tank,saving\r\n";

// A name with a comma, quotes and a letter beyond ASCII; one with a line
// break; numbers in an exponent, negative, with many digits.
std::vector<LoggedTrip> ThreeTrips() {
  // Fields left unset keep their defaults, which the hand-written bytes show as miles, total, UK,
  // and 0 for the second fuel and the saving.
  LoggedTrip a;
  a.date = {2024, 3, 5};
  a.vehicle = "Van, \"Big\" Ré";
  a.distance = 320;
  a.miles = 320;
  a.fuel1_litres = 40;
  a.fuel1_cost_typed = 60;
  a.fuel1_cost = 60;
  a.total_cost = 60;
  a.currency = "UK Sterling";
  a.miles_per_gallon = 36.37;
  a.miles_per_litre = 8;
  a.km_per_litre = 12.87;
  a.cost_per_100_miles = 18.75;
  a.cost_per_100_km = 11.65;
  a.max_miles_per_tank = 440;
  a.max_km_per_tank = 708.11;

  // This trip takes the other choice of each list: km, per litre, US. Its numbers are picked for
  // their text and need not agree with each other, since the reader takes them as they are: the
  // saving is -2.5 where 45 x 20 / 30 - 16 would give 14.
  LoggedTrip b;
  b.date = {2024, 3, 6};
  b.vehicle = "Mazda Bongo";
  b.distance = 500;
  b.distance_unit = 1;
  b.miles = 310.685595;
  b.fuel1_litres = 30;
  b.fuel2_litres = 20;
  b.fuel1_cost_typed = 1.5;
  b.fuel1_cost_mode = 1;
  b.fuel1_cost = 45;
  b.fuel2_cost_typed = 0.8;
  b.fuel2_cost_mode = 1;
  b.fuel2_cost = 16;
  b.total_cost = 61;
  b.gallon_kind = 1;
  b.currency = "€uro";
  b.miles_per_gallon = 23.52;
  b.miles_per_litre = 6.2137119;
  b.km_per_litre = 10;
  b.cost_per_100_miles = 19.634;
  b.cost_per_100_km = 1e-07;
  b.max_miles_per_tank = 714.58;
  b.max_km_per_tank = 1150;
  b.saving = -2.5;

  // Both names here need quotes, and the CRLF inside the first makes one record span two lines of
  // the text.
  LoggedTrip c;
  c.date = {2024, 12, 31};
  c.vehicle = "Line 1\r\nLine 2";
  c.distance = 0.1;
  c.miles = 0.1;
  c.fuel1_litres = 1;
  c.fuel1_cost_typed = 2;
  c.fuel1_cost = 2;
  c.total_cost = 2;
  c.currency = "A \"quoted\", name";
  c.miles_per_gallon = 0.45;
  c.miles_per_litre = 0.1;
  c.km_per_litre = 0.16;
  c.cost_per_100_miles = 2000;
  c.cost_per_100_km = 1242.74;
  c.max_miles_per_tank = 5.5;
  c.max_km_per_tank = 8.85;
  return {a, b, c};
}

// The bytes of ThreeTrips, written out by hand.
const std::string kThreeTripsCsv =
    kHeader +
    "2024-03-05,\"Van, \"\"Big\"\" R\xC3\xA9\",320,miles,320,40,0,60,total,60,0,total,0,60,UK,"
    "UK Sterling,36.37,8,12.87,18.75,11.65,440,708.11,0\r\n"
    "2024-03-06,Mazda Bongo,500,km,310.685595,30,20,1.5,per litre,45,0.8,per litre,16,61,US,"
    "\xE2\x82\xACuro,23.52,6.2137119,10,19.634,1e-07,714.58,1150,-2.5\r\n"
    "2024-12-31,\"Line 1\r\nLine 2\",0.1,miles,0.1,1,0,2,total,2,0,total,0,2,UK,"
    "\"A \"\"quoted\"\", name\",0.45,0.1,0.16,2000,1242.74,5.5,8.85,0\r\n";

// Fields with a comma, a quote or a line break go in quotes, and a quote inside them is doubled:
// Van, "Big" Ré becomes "Van, ""Big"" Ré", while Mazda Bongo stays bare. An empty list still gives
// the header row.
TEST(TripsToCsv, WritesTheBytesWorkedOutByHand) {
  EXPECT_EQ(TripLog::TripsToCsv(ThreeTrips()), kThreeTripsCsv);
  EXPECT_EQ(TripLog::TripsToCsv({}), kHeader);
}

TEST(TripsFromCsv, ReadsTheBytesWorkedOutByHandBackFieldByField) {
  const TripLog::CsvImport read = TripLog::TripsFromCsv(kThreeTripsCsv);
  EXPECT_EQ(read.errors, std::vector<CsvError>{});
  EXPECT_EQ(Dumps(read.trips), Dumps(ThreeTrips()));
}

TEST(TripsFromCsv, TakesLineFeedsAByteOrderMarkEmptyLinesAndNoLastLineEnd) {
  // LF for CRLF between records; the line break inside the quoted name
  // stays as it is.
  std::string lf;
  for (std::size_t i = 0; i < kThreeTripsCsv.size(); ++i) {
    const bool record_end = kThreeTripsCsv.compare(i, 2, "\r\n") == 0 &&
                            kThreeTripsCsv.compare(i, 8, "\r\nLine 2") != 0;
    if (!record_end) lf += kThreeTripsCsv[i];
  }
  // The third variant loses the final CRLF, two bytes. In the fourth, the empty lines must be
  // skipped, not refused as records with too few fields.
  const std::string variants[] = {
      lf,
      "\xEF\xBB\xBF" + kThreeTripsCsv,
      kThreeTripsCsv.substr(0, kThreeTripsCsv.size() - 2),
      kThreeTripsCsv + "\r\n\r\n",
  };
  for (const std::string& bytes : variants) {
    const TripLog::CsvImport read = TripLog::TripsFromCsv(bytes);
    EXPECT_EQ(read.errors, std::vector<CsvError>{}) << bytes;
    EXPECT_EQ(Dumps(read.trips), Dumps(ThreeTrips())) << bytes;
  }
}

// The worked trips' 6-byte reals (0.8 as 0.80000000000018190..., miles of
// 500 km) come back to the last bit.
TEST(TripsFromCsv, AnExportReadsBackAsTheSameTrips) {
  std::vector<LoggedTrip> trips = TestingSupport::WorkedLoggedTrips();
  // The CSV does not carry the id, so it is cleared here; otherwise the comparison below could
  // differ in it alone.
  for (LoggedTrip& trip : trips) trip.id = 0;
  const TripLog::CsvImport read = TripLog::TripsFromCsv(TripLog::TripsToCsv(trips));
  EXPECT_EQ(read.errors, std::vector<CsvError>{});
  EXPECT_EQ(Dumps(read.trips), Dumps(trips));
}

struct BadLine {
  std::string line;  // in place of ThreeTrips' second line
  CsvError error;    // its number is 3: the header and one good line first
};

// The second trip's line with field `index` (0-based) replaced.
std::string WithField(std::size_t index, const std::string& field) {
  std::vector<std::string> fields = {
      "2024-03-06", "Mazda Bongo", "500", "km",        "310.685595", "30",     "20",   "1.5",
      "per litre",  "45",          "0.8", "per litre", "16",         "61",     "US",   "Euro",
      "23.52",      "6.2137119",   "10",  "19.634",    "1e-07",      "714.58", "1150", "-2.5"};
  fields[index] = field;
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
  return line + "\r\n";
}

// Words are matched letter for letter, so "Miles" is refused, and numbers take no leading space,
// plus sign, hexadecimal, infinity or NaN. A number too large for a double, such as 1e999, is an
// error and not rounded to infinity.
TEST(TripsFromCsv, NamesEachBadLineByItsNumberAndImportsNothing) {
  // A long value is cut to at most 30 bytes in the message, then dots follow: 28 digits, the x and
  // a 0 make 30. After 29 ones, the two bytes of é would end at 31, so the cut falls back to 29.
  const BadLine cases[] = {
      {"2024-03-05,Van,320\r\n", {3, "3 fields, not 24"}},
      {WithField(23, "1,2"), {3, "25 fields, not 24"}},
      {WithField(0, "2024-13-01"), {3, "date: \"2024-13-01\" is not a date"}},
      {WithField(0, "05/03/2024"), {3, "date: \"05/03/2024\" is not a date"}},
      {WithField(4, "abc"), {3, "miles: \"abc\" is not a number"}},
      {WithField(4, ""), {3, "miles: \"\" is not a number"}},
      {WithField(5, " 30"), {3, "fuel1_litres: \" 30\" is not a number"}},
      {WithField(6, "inf"), {3, "fuel2_litres: \"inf\" is not a number"}},
      {WithField(9, "nan"), {3, "fuel1_cost: \"nan\" is not a number"}},
      {WithField(12, "0x10"), {3, "fuel2_cost: \"0x10\" is not a number"}},
      {WithField(13, "1e999"), {3, "total_cost: \"1e999\" is not a number"}},
      {WithField(23, "+1"), {3, "saving: \"+1\" is not a number"}},
      {WithField(16, "12,5"), {3, "25 fields, not 24"}},
      {WithField(3, "furlongs"), {3, "distance_unit: \"furlongs\" is not miles or km"}},
      {WithField(3, "Miles"), {3, "distance_unit: \"Miles\" is not miles or km"}},
      {WithField(8, "each"), {3, "fuel1_cost_mode: \"each\" is not total or per litre"}},
      {WithField(11, "1"), {3, "fuel2_cost_mode: \"1\" is not total or per litre"}},
      {WithField(14, "imperial"), {3, "gallon: \"imperial\" is not UK or US"}},
      {WithField(1, "R\xE9"), {3, "vehicle: not UTF-8 text"}},
      {WithField(15, "\xC0\x80"), {3, "currency: not UTF-8 text"}},
      {WithField(1, "Van \"Big\""), {3, "a quote inside a field not in quotes"}},
      {WithField(1, "\"Van\"x"), {3, "text after a closing quote"}},
      {WithField(1, "Van\rBig"), {3, "a CR without an LF"}},
      {WithField(4, "1234567890123456789012345678x0123456789"),
       {3, "miles: \"1234567890123456789012345678x0...\" is not a number"}},
      {WithField(1, "\"" + std::string(28, 'a') + "\xC3\xA9\xC3\xA9\"x"),
       {3, "text after a closing quote"}},
      {WithField(4, std::string(29, '1') + "\xC3\xA9"),  // é is not cut in two
       {3, "miles: \"" + std::string(29, '1') + "...\" is not a number"}},
      {WithField(1, "\"A\r\nB\r\nC\"") + WithField(4, "x"),
       {6, "miles: \"x\" is not a number"}},  // the name took lines 3 to 5
  };
  // Each bad line stands between good ones. Exactly one error shows that it does not upset the
  // reading of the next line, and the empty trip list shows that the good ones are held back too.
  const std::string good = kHeader + WithField(0, "2024-01-01");
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line);
    const TripLog::CsvImport read =
        TripLog::TripsFromCsv(good + c.line + WithField(0, "2024-01-02"));
    EXPECT_EQ(read.errors, std::vector<CsvError>{c.error});
    EXPECT_TRUE(read.trips.empty());
  }
}

TEST(TripsFromCsv, ReportsEveryBadLineAndAWrongOrMissingHeader) {
  const std::string bytes =
      kHeader + WithField(0, "x") + WithField(2, "1") + WithField(2, "y") + "\"not closed\r\n";
  EXPECT_EQ(TripLog::TripsFromCsv(bytes).errors,
            (std::vector<CsvError>{{2, "date: \"x\" is not a date"},
                                   {4, "distance: \"y\" is not a number"},
                                   {5, "a quoted field is not closed"}}));
  EXPECT_EQ(TripLog::TripsFromCsv("date,vehicle\r\n" + WithField(2, "1")).errors,
            (std::vector<CsvError>{{1, "not the header row of a trip log"}}));
  EXPECT_EQ(TripLog::TripsFromCsv("").errors,
            (std::vector<CsvError>{{1, "the header row is missing"}}));
  // A byte order mark alone counts as no content, the same as empty input.
  EXPECT_EQ(TripLog::TripsFromCsv("\xEF\xBB\xBF").errors,
            (std::vector<CsvError>{{1, "the header row is missing"}}));
}

// Of the plain and the exponent form these cases get the shorter: 1e+22 instead of 23 digits, but
// 123456789012 instead of 1.23456789012e+11. The last two are the smallest and the largest
// positive double.
TEST(NumberText, WritesTheShortestTextThatReadsBack) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {320.0, "320"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e-07, "1e-07"},
      {1e22, "1e+22"},
      {123456789012.0, "123456789012"},
      {0.1000000000000227, "0.1000000000000227"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TripLog::NumberText(value), text) << text;
}

// For 6-byte reals of every size: the text reads back to the same double,
// and has no more significant digits than the fewest that do (found by
// trying %.Ng from 1 digit up).
TEST(NumberText, EverySixByteRealReadsBackExactlyFromTheFewestDigits) {
  std::uint64_t state = 12345;
  for (int i = 0; i < 5000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::array<std::uint8_t, 6> bytes;
    for (int b = 0; b < 6; ++b) bytes[b] = static_cast<std::uint8_t>(state >> (8 * b + 16));
    if (bytes[0] == 0) bytes[0] = 1;
    const double value =
        static_cast<double>(static_cast<Runtime::Extended>(Runtime::Real48::FromBytes(bytes)));
    const std::string text = TripLog::NumberText(value);
    // strtod follows the C locale in force, so this check needs one whose decimal sign is a point.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    int fewest = 1;
    // Seventeen significant digits are enough for any double, so 17 is not tried: if nothing
    // shorter reads back, fewest is left at 17.
    for (; fewest < 17; ++fewest) {
      char shorter[64];
      std::snprintf(shorter, sizeof shorter, "%.*g", fewest, value);
      if (std::strtod(shorter, nullptr) == value) break;
    }
    char shortest_g[64];
    std::snprintf(shortest_g, sizeof shortest_g, "%.*g", fewest, value);
    const std::size_t exponent = text.find('e');
    // Whole numbers go apart because their digits can outnumber the fewest: 320 needs only two in
    // 3.2e+02 but three when written out. Their length is compared instead.
    if (exponent == std::string::npos && text.find('.') == std::string::npos) {
      // A whole number written out: each digit is needed to say it
      // without an exponent, and it is no longer than with one.
      ASSERT_LE(text.size(), std::string(shortest_g).size()) << text;
      continue;
    }
    int digits = 0;
    bool leading = true;
    // With no exponent, find gave npos and substr takes the whole text. The sign and the point are
    // skipped, and zeros before the first other digit do not count, so 0.0305 has three digits.
    for (const char c : text.substr(0, exponent)) {
      if (c < '0' || c > '9') continue;
      if (leading && c == '0') continue;
      leading = false;
      ++digits;
    }
    ASSERT_EQ(digits, fewest) << text;
  }
}

TEST(WriteCsvFile, WritesTheWholeFileUnderItsNameAndLeavesNothingBeside) {
  TempFolder folder;
  // The umask belongs to the whole process, so it is fixed for the write alone and put back before
  // an assertion can leave the test. The expected 0644 then does not hang on the umask the tests
  // were started with.
  const mode_t before = ::umask(022);
  const TripLog::LogOutcome written = TripLog::WriteCsvFile("trips.csv", ThreeTrips());
  ::umask(before);
  ASSERT_TRUE(written.ok()) << written.message;
  const auto bytes = ReadBytes("trips.csv");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kThreeTripsCsv);
  // A working file left over from the write would show up in this list.
  EXPECT_EQ(NamesIn(), std::vector<std::string>{"trips.csv"});
  struct stat status {};
  ASSERT_EQ(::stat("trips.csv", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST(WriteCsvFile, AFileItReplacesKeepsItsNarrowerMode) {
  TempFolder folder;
  TestingSupport::WriteBytes("trips.csv", {'o', 'l', 'd'});
  // Set by chmod, on which the umask has no effect. The 0600 must survive the replacement instead
  // of turning into the 0644 of a new file.
  ASSERT_EQ(::chmod("trips.csv", 0600), 0);
  ASSERT_TRUE(TripLog::WriteCsvFile("trips.csv", {}).ok());
  const auto bytes = ReadBytes("trips.csv");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kHeader);
  struct stat status {};
  ASSERT_EQ(::stat("trips.csv", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(NamesIn(), std::vector<std::string>{"trips.csv"});
}

TEST(WriteCsvFile, AFailureSaysWhyAndLeavesWhatWasThere) {
  TempFolder folder;
  const TripLog::LogOutcome no_folder = TripLog::WriteCsvFile("gone/trips.csv", ThreeTrips());
  EXPECT_EQ(no_folder.fault, TripLog::LogFault::CannotCreate);
  EXPECT_EQ(no_folder.message, "gone/trips.csv could not be written:\nits folder is not there.");
  // Makes trips.csv a folder with something in it, so the last check can tell whether the refused
  // write touched its contents.
  std::filesystem::create_directories("trips.csv/inside");
  const TripLog::LogOutcome folder_there = TripLog::WriteCsvFile("trips.csv", ThreeTrips());
  EXPECT_EQ(folder_there.fault, TripLog::LogFault::NotAFile);
  EXPECT_EQ(folder_there.message, "trips.csv could not be written:\na folder is in its place.");
  // Covers the first failure as well: the missing folder must not have been created, nor a
  // part-written file left behind.
  EXPECT_EQ(NamesIn(), std::vector<std::string>{"trips.csv"});
  EXPECT_EQ(NamesIn("trips.csv"), std::vector<std::string>{"inside"});
}

}  // namespace
