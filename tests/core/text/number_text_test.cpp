#include "core/text/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/text/errors.h"

namespace Runtime {
namespace {

using enum FloatFormat;

LocaleFormat FormatWith(std::string decimal, std::string thousand) {
  LocaleFormat fs;
  fs.DecimalSeparator = std::move(decimal);
  fs.ThousandSeparator = std::move(thousand);
  return fs;
}

struct FormatCase {
  Extended value;
  FloatFormat format;
  int precision;
  int digits;
  const char* expected;
};

TEST(FloatToStrFTest, FormatsWithDotAndComma) {
  const LocaleFormat fs = FormatWith(".", ",");
  const FormatCase cases[] = {
      // Fixed form.
      {12345.678L, ffNumber, 6, 2, "12,345.70"},
      {1234.5L, ffNumber, 11, 2, "1,234.50"},
      {55.0L, ffFixed, 6, 2, "55.00"},
      {34.09569L, ffNumber, 8, 2, "34.10"},
      {440.2L, ffNumber, 8, 0, "440"},
      {1150.3L, ffNumber, 8, 0, "1,150"},
      {20000.0L, ffNumber, 6, 2, "20,000.00"},
      {-1234567.891L, ffNumber, 8, 2, "-1,234,567.90"},
      {-1234567.891L, ffFixed, 8, 2, "-1234567.90"},
      {123456789.0L, ffNumber, 9, 1, "123,456,789.0"},
      {999.5L, ffNumber, 4, 0, "1,000"},
      {0.125L, ffNumber, 8, 2, "0.13"},
      {-0.125L, ffNumber, 8, 2, "-0.13"},
      // Rounding starts from the exact binary value: the double nearest 2.675
      // lies below it (2.67499999999999982...), and so does the extended one
      // (2.67499999999999999995...), however close.
      {2.675L, ffFixed, 15, 2, "2.67"},
      {static_cast<Extended>(2.675), ffFixed, 15, 2, "2.67"},
      {2.625L, ffFixed, 15, 2, "2.63"},  // exactly half: away from zero
      {0.5L, ffFixed, 8, 3, "0.500"},
      {0.05L, ffFixed, 8, 4, "0.0500"},
      {0.0L, ffNumber, 8, 2, "0.00"},
      {-0.0L, ffNumber, 8, 2, "0.00"},
      {0.0L, ffFixed, 8, 0, "0"},
      // Rounding to zero: the sign stays only for the first place below.
      {-0.004L, ffNumber, 6, 2, "-0.00"},
      {-0.0004L, ffNumber, 6, 2, "0.00"},
      {-0.005L, ffNumber, 6, 2, "-0.00"},  // -0.004999999999999999999898...
      {-0.0078125L, ffNumber, 6, 2, "-0.01"},
      {0.004L, ffNumber, 6, 2, "0.00"},
      {-0.4L, ffFixed, 8, 0, "-0"},
      {-0.04L, ffFixed, 8, 0, "0"},
      {0.6L, ffFixed, 8, 0, "1"},
      // Scientific when the integer part exceeds the precision.
      {123456789.0L, ffNumber, 8, 2, "1.2345679E8"},
      {1.5e12L, ffNumber, 11, 2, "1.5E12"},
      {1.5e12L, ffFixed, 3, 0, "1.5E12"},
      {1234567.0L, ffNumber, 6, 2, "1.23457E6"},
      {99999999.996L, ffNumber, 8, 2, "1E8"},
      {1e8L, ffNumber, 8, 2, "1E8"},
      {-1e8L, ffNumber, 8, 2, "-1E8"},
      {-987654321.0L, ffFixed, 4, 2, "-9.877E8"},
      {1.7e38L, ffNumber, 18, 2, "1.7E38"},
      // The carry that lengthens the integer part switches form.
      {99999999.5L, ffNumber, 8, 0, "1E8"},
      {9999999.5L, ffNumber, 8, 0, "10,000,000"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<double>(c.value) << " " << c.precision << "," << c.digits);
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs), c.expected);
  }
}

// Six-byte values rounded once from their exact decimal expansion, half away
// from zero. The exact values were worked out from the bytes with rational
// arithmetic apart from this program. The "below" and "above" rows lie that
// close to a half, the difference first showing at the 18th, 19th or 20th
// significant digit: rounding to 18 digits first turns several of the "below"
// ones into a half and rounds them up.
TEST(FloatToStrFTest, RoundsTheExactValueOnceHalvesAwayFromZero) {
  const LocaleFormat fs = FormatWith(".", ",");
  struct Case {
    std::array<std::uint8_t, 6> bytes;
    FloatFormat format;
    int precision;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      // Reached by typing: two on screen, one through the report's cost per
      // 100 miles (a fuel 2 cost of 1000030943449999998976 over 100 miles). The
      // exact value stands above each row.
      // 100765499999999999606784
      {{0xCD, 0x9C, 0xD1, 0x11, 0xB4, 0x2A}, ffNumber, 6, 2, "1.00765E23"},
      // 10490018499999999983616
      {{0xCA, 0xD0, 0x0D, 0x90, 0x2A, 0x0E}, ffNumber, 8, 2, "1.0490018E22"},
      // 1000030943449999998976
      {{0xC6, 0xB5, 0x72, 0xDE, 0xD8, 0x58}, ffNumber, 11, 2, "1.0000309434E21"},
      // -100765499999999999606784
      {{0xCD, 0x9C, 0xD1, 0x11, 0xB4, 0xAA}, ffNumber, 6, 2, "-1.00765E23"},
      // Exact halves at the last digit shown.
      // 2.5
      {{0x82, 0x00, 0x00, 0x00, 0x00, 0x20}, ffFixed, 1, 0, "3"},
      // -2.5
      {{0x82, 0x00, 0x00, 0x00, 0x00, 0xA0}, ffFixed, 1, 0, "-3"},
      // 1234.5
      {{0x8B, 0x00, 0x00, 0x00, 0x50, 0x1A}, ffNumber, 4, 2, "1,235.00"},
      // 125
      {{0x87, 0x00, 0x00, 0x00, 0x00, 0x7A}, ffNumber, 2, 2, "1.3E2"},
      // 99.5
      {{0x87, 0x00, 0x00, 0x00, 0x00, 0x47}, ffNumber, 2, 2, "1E2"},
      // 549755813885
      {{0xA7, 0xFA, 0xFF, 0xFF, 0xFF, 0x7F}, ffNumber, 11, 2, "5.4975581389E11"},
      // 0.03125
      {{0x7C, 0x00, 0x00, 0x00, 0x00, 0x00}, ffFixed, 8, 4, "0.0313"},
      // -0.03125
      {{0x7C, 0x00, 0x00, 0x00, 0x00, 0x80}, ffFixed, 8, 4, "-0.0313"},
      // 0.5
      {{0x80, 0x00, 0x00, 0x00, 0x00, 0x00}, ffNumber, 8, 0, "1"},
      // -0.5
      {{0x80, 0x00, 0x00, 0x00, 0x00, 0x80}, ffNumber, 8, 0, "-1"},
      // 536870911.9970703125, half at the 19th behind an even one
      {{0x9D, 0xFA, 0xFF, 0xFF, 0xFF, 0x7F}, ffNumber, 18, 10, "536,870,911.9970703130"},
      // 536870911.9990234375, half at the 19th behind an odd one
      {{0x9D, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F}, ffNumber, 18, 10, "536,870,911.9990234380"},
      // Just below or above a half, by the digit where the difference shows.
      // 11061149999999999803392, below at 18th
      {{0xCA, 0x21, 0xBA, 0x12, 0xE8, 0x15}, ffNumber, 6, 2, "1.10611E22"},
      // 15153250000000000196608, above at 18th
      {{0xCA, 0x69, 0xA3, 0x65, 0x5D, 0x4D}, ffNumber, 6, 0, "1.51533E22"},
      // 16794249999999999934464, below at 19th
      {{0xCA, 0xD0, 0x6C, 0xC2, 0x9A, 0x63}, ffNumber, 6, 4, "1.67942E22"},
      // 35634550000000000065536, above at 19th
      {{0xCB, 0x22, 0x27, 0x17, 0x78, 0x71}, ffFixed, 6, 2, "3.56346E22"},
      // 1002534949999999975424, below at 18th
      {{0xC6, 0x78, 0x85, 0xDE, 0x63, 0x59}, ffNumber, 8, 2, "1.0025349E21"},
      // 1002866650000000024576, above at 18th
      {{0xC6, 0x0A, 0x43, 0x48, 0x76, 0x59}, ffNumber, 8, 1, "1.0028667E21"},
      // 1000571550000000008192, above at 19th
      {{0xC6, 0xE1, 0xED, 0xE0, 0xF6, 0x58}, ffNumber, 8, 3, "1.0005716E21"},
      // 113254724999999999967232, below at 20th
      {{0xCD, 0x92, 0x55, 0x68, 0xDC, 0x3F}, ffNumber, 8, 2, "1.1325472E23"},
      // 100000847174999998464, below at 18th
      {{0xC3, 0xB6, 0x15, 0x4C, 0x79, 0x2D}, ffNumber, 11, 2, "1.0000084717E20"},
      // 100000606905000001536, above at 18th
      {{0xC3, 0xEF, 0xC4, 0x30, 0x79, 0x2D}, ffNumber, 11, 2, "1.0000060691E20"},
      // 100000686995000000512, above at 19th
      {{0xC3, 0xDC, 0xDF, 0x39, 0x79, 0x2D}, ffNumber, 11, 4, "1.00000687E20"},
      // 10001850200499999997952, below at 20th
      {{0xCA, 0x52, 0x81, 0xE3, 0x8C, 0x07}, ffNumber, 11, 2, "1.00018502E22"},
      // 1000007275997384989999104, below at 18th
      {{0xD0, 0x56, 0xC8, 0x80, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000727599738E24"},
      // 1000008669894455010000896, above at 18th
      {{0xD0, 0x74, 0x20, 0x94, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000866989446E24"},
      // 1000005052961894998999040, below at 19th
      {{0xD0, 0x87, 0xEE, 0x61, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000505296189E24"},
      // 1000000155511705001000960, above at 19th
      {{0xD0, 0x4A, 0xF7, 0x1D, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000015551171E24"},
      // 1000004850180064999899136, below at 20th
      {{0xD0, 0x1A, 0x1E, 0x5F, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000485018006E24"},
      // -1000004850180064999899136, below at 20th
      {{0xD0, 0x1A, 0x1E, 0x5F, 0xC2, 0xD3}, ffNumber, 15, 2, "-1.00000485018006E24"},
      // 1000000358293535000100864, above at 20th
      {{0xD0, 0xB7, 0xC7, 0x20, 0xC2, 0x53}, ffNumber, 15, 2, "1.00000035829354E24"},
      // 100159836948170174899999997952, below at 19th
      {{0xE1, 0x60, 0x3C, 0x23, 0xD1, 0x21}, ffNumber, 17, 2, "1.0015983694817017E29"},
      // 100039240237283905100000002048, above at 19th
      {{0xE1, 0xFA, 0x8F, 0x42, 0x9F, 0x21}, ffNumber, 17, 2, "1.0003924023728391E29"},
      // 100120321069155854989999996928, below at 20th
      {{0xE1, 0x54, 0x54, 0xCB, 0xC0, 0x21}, ffNumber, 17, 2, "1.0012032106915585E29"},
      // 100078756116298225010000003072, above at 20th
      {{0xE1, 0x06, 0x78, 0x9A, 0xAF, 0x21}, ffNumber, 17, 2, "1.0007875611629823E29"},
  };
  for (const Case& c : cases) {
    const Extended value = Real48::FromBytes(c.bytes);
    SCOPED_TRACE(testing::Message() << c.expected << " " << c.precision << "," << c.digits);
    EXPECT_EQ(FloatToStrF(value, c.format, c.precision, c.digits, fs), c.expected);
  }
}

TEST(FloatToStrFTest, ClampsPrecisionAndDigits) {
  const LocaleFormat fs = FormatWith(".", ",");
  const FormatCase cases[] = {
      {2.5L, ffFixed, 0, 2, "3.00"},                    // precision 1
      {2.5L, ffFixed, -5, 2, "3.00"},                   // precision 1
      {12.5L, ffFixed, 8, -3, "13"},                    // digits 0
      {0.5L, ffFixed, 30, 30, "0.500000000000000000"},  // 18 and 18
      {123456789012345678.0L, ffFixed, 40, 0, "123456789012345678"},
      {1234567890123456789.0L, ffFixed, 40, 0, "1.23456789012345679E18"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.precision << "," << c.digits);
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs), c.expected);
  }
}

TEST(FloatToStrFTest, UsesTheGivenSeparators) {
  struct Case {
    const char* decimal;
    const char* thousand;
    Extended value;
    FloatFormat format;
    const char* expected;
  };
  const Case cases[] = {
      {",", ".", 1234567.25L, ffNumber, "1.234.567,25"},
      {",", ".", 1234567.25L, ffFixed, "1234567,25"},
      {",", "\u202F", 1234567.25L, ffNumber, "1\u202F234\u202F567,25"},
      {"\u066B", "\u066C", -9876.5L, ffNumber, "-9\u066C876\u066B50"},
      {".", "", 1234567.25L, ffNumber, "1234567.25"},
      {",", ".", 123.0L, ffNumber, "123,00"},
      {",", ".", 1.5e12L, ffNumber, "1,5E12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FloatToStrF(c.value, c.format, 9, 2, FormatWith(c.decimal, c.thousand)), c.expected);
  }
}

TEST(FloatToStrFTest, DefaultsToProgramSettings) {
  const LocaleFormat saved = FormatSettings();
  FormatSettings() = FormatWith(",", " ");
  const std::string text = FloatToStrF(1234.5L, ffNumber, 8, 2);
  FormatSettings() = saved;
  EXPECT_EQ(text, "1 234,50");
}

void ExpectConvertError(std::string_view text, const LocaleFormat& fs) {
  try {
    const Extended value = StrToFloat(text, fs);
    ADD_FAILURE() << "'" << text << "' read as " << static_cast<double>(value);
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()),
              "'" + std::string(text) + "' is not a valid floating point value");
  }
}

struct ReadCase {
  const char* text;
  Extended expected;
};

TEST(StrToFloatTest, AcceptsNumbers) {
  const LocaleFormat fs = FormatWith(".", ",");
  const ReadCase cases[] = {
      {"12.5", 12.5L},
      {"  -1.25e2  ", -125.0L},
      {"+7", 7.0L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"1E-3", 1e-3L},
      {"1e+3", 1e3L},
      {"0.1", 0.1L},
      {"00012345.678900", 12345.6789L},
      {"3.785411784", 3.785411784L},
      {"999999.995", 999999.995L},
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
      {"0.000000000000000000000000000001", 1e-30L},
      {"1.18973149535723176502e+4932", std::numeric_limits<Extended>::max()},
      {"1e-5000", 0.0L},
      {"0e999999999999999999999", 0.0L},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToFloat(c.text, fs), c.expected);
  }
  EXPECT_EQ(StrToFloat("1e5000", fs), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(StrToFloat("-1e99999999999999999999", fs), -std::numeric_limits<Extended>::infinity());
}

TEST(StrToFloatTest, AZeroKeepsItsSign) {
  // "-" makes a negative zero, as IEEE arithmetic has one; it still shows as
  // a plain "0.00", zero showing no "-".
  const LocaleFormat fs = FormatWith(".", ",");
  struct SignCase {
    const char* text;
    bool negative;
  };
  const SignCase cases[] = {
      {"-0", true},       {" -0.000 ", true}, {"-.0e5", true}, {"-0e-99999", true},
      {"-1e-5000", true},  // below the smallest Extended: underflows to -0
      {"0", false},       {"+0", false},      {"0.0", false},  {"1e-5000", false},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Extended value = StrToFloat(c.text, fs);
    EXPECT_EQ(value, 0.0L);
    EXPECT_EQ(std::signbit(value), c.negative);
    EXPECT_EQ(FloatToStrF(value, ffNumber, 6, 2, fs), "0.00");
  }
}

TEST(StrToFloatTest, RejectsEverythingElse) {
  const LocaleFormat fs = FormatWith(".", ",");
  const char* cases[] = {
      "",     "   ", ".",   "-",   "+.",  "1.2.3", "1,5",  "1,000", "abc",
      "1e",   "1e+", "e5",  "1 5", "--1", "0x10",  "inf",  "nan",   "1e5.0",
      "1.5x", "\t1", "1\t", "1_0", "1d5", "- 1",   "1e 5", "1E-",   "\u0661\u0662",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ExpectConvertError(text, fs);
  }
}

TEST(StrToFloatTest, FollowsTheDecimalSeparator) {
  const LocaleFormat comma = FormatWith(",", ".");
  EXPECT_EQ(StrToFloat(" 1,5 ", comma), 1.5L);
  EXPECT_EQ(StrToFloat("-0,1e1", comma), -1.0L);
  ExpectConvertError("1.5", comma);
  ExpectConvertError("1.000,5", comma);

  const LocaleFormat arabic = FormatWith("\u066B", "\u066C");
  EXPECT_EQ(StrToFloat("2\u066B25", arabic), 2.25L);
  ExpectConvertError("2.25", arabic);
  ExpectConvertError("2\xD9", arabic);  // first byte of the separator only
}

struct ValCase {
  const char* text;
  Extended value;
  int code;
};

TEST(ValTest, ReadsWholeTextOrReportsPosition) {
  const ValCase cases[] = {
      {"12.5", 12.5L, 0}, {"-12.5", -12.5L, 0}, {" 7", 7.0L, 0},     {"   +3e2", 300.0L, 0},
      {".0", 0.0L, 0},    {".", 0.0L, 0},       {"", 0.0L, 0},       {"+.5e-1", 0.05L, 0},
      {"5.", 5.0L, 0},    {"0.1", 0.1L, 0},     {"1E3", 1000.0L, 0}, {"12.5.0", 0.0L, 5},
      {"-", 0.0L, 2},     {"+", 0.0L, 2},       {"  -", 0.0L, 4},    {"1e", 0.0L, 3},
      {"1e+", 0.0L, 4},   {"1E-", 0.0L, 4},     {"1ex", 0.0L, 3},    {"1e+x", 0.0L, 4},
      {"7 ", 0.0L, 2},    {"1,5", 0.0L, 2},     {"abc", 0.0L, 1},    {"  x", 0.0L, 3},
      {"--1", 0.0L, 2},   {"12a", 0.0L, 3},     {"1e5 ", 0.0L, 4},
  };
  for (const ValCase& c : cases) {
    SCOPED_TRACE(c.text);
    Extended value = 99;
    int code = -1;
    ParseNumber(c.text, value, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ValTest, IgnoresFormatSettings) {
  const LocaleFormat saved = FormatSettings();
  FormatSettings() = FormatWith(",", ".");
  Extended value = 0;
  int dot_code = -1, comma_code = -1;
  ParseNumber("2.5", value, dot_code);
  const Extended dot_value = value;
  ParseNumber("2,5", value, comma_code);
  FormatSettings() = saved;
  EXPECT_EQ(dot_code, 0);
  EXPECT_EQ(dot_value, 2.5L);
  EXPECT_EQ(comma_code, 2);
}

TEST(ValTest, OutOfRangeIsStillANumber) {
  Extended value = 0;
  int code = -1;
  ParseNumber("-1e5000", value, code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::isinf(value) && value < 0);
}

}  // namespace
}  // namespace Runtime
