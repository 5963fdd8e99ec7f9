/*
 * Checks the conversions between extended floating point numbers and text in both directions. Most
 * tests run a table of cases through FloatToStrF, StrToFloat or Val and compare the results
 * exactly, without a tolerance. The first two take their separators from a settings value passed
 * in or, for FloatToStrF without one, from the shared FormatSettings(), while Val always reads a
 * dot. Tests that change the shared settings put them back before they check anything, so later
 * tests see the old ones. The two readers differ on bad input: StrToFloat throws EConvertError,
 * and Val reports a position.
 */
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "runtime/errors.h"

namespace rtl {
namespace {

using enum TFloatFormat;

TFormatSettings Settings(std::string decimal, std::string thousand) {
  TFormatSettings fs;
  fs.DecimalSeparator = std::move(decimal);
  fs.ThousandSeparator = std::move(thousand);
  return fs;
}

// Here precision limits the significant digits and digits sets the decimal places; both are passed
// on to FloatToStrF unchanged.
struct FormatCase {
  Extended value;
  TFloatFormat format;
  int precision;
  int digits;
  const char* expected;
};

TEST(FloatToStrFTest, FormatsWithDotAndComma) {
  const TFormatSettings fs = Settings(".", ",");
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
      // lies below it (2.67499999999999982...), the extended one within 1e-19.
      {2.675L, ffFixed, 15, 2, "2.68"},
      {static_cast<Extended>(2.675), ffFixed, 15, 2, "2.67"},
      {0.5L, ffFixed, 8, 3, "0.500"},
      {0.05L, ffFixed, 8, 4, "0.0500"},
      {0.0L, ffNumber, 8, 2, "0.00"},
      {-0.0L, ffNumber, 8, 2, "0.00"},
      {0.0L, ffFixed, 8, 0, "0"},
      // Rounding to zero: the sign stays only for the first place below.
      {-0.004L, ffNumber, 6, 2, "-0.00"},
      {-0.0004L, ffNumber, 6, 2, "0.00"},
      {-0.005L, ffNumber, 6, 2, "-0.01"},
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
    // The rows share one check, so the trace tells which of them failed.
    SCOPED_TRACE(testing::Message()
                 << static_cast<double>(c.value) << " " << c.precision << "," << c.digits);
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs), c.expected);
  }
}

// Precision is held to 1 through 18 and digits to 0 through 18. A precision of 0 therefore rounds
// 2.5 to one digit, 3, before two decimals are added. The last row has 19 integer digits, one more
// than the highest precision, so it comes out in scientific form with 18 digits.
TEST(FloatToStrFTest, ClampsPrecisionAndDigits) {
  const TFormatSettings fs = Settings(".", ",");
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

// Separators are strings, not single characters: U+202F takes three bytes in UTF-8. An empty
// thousand separator simply leaves the groups joined, and the decimal separator is used in
// scientific form too. Precision 9 is just enough to keep all digits of 1234567.25.
TEST(FloatToStrFTest, UsesTheGivenSeparators) {
  struct Case {
    const char* decimal;
    const char* thousand;
    Extended value;
    TFloatFormat format;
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
    EXPECT_EQ(FloatToStrF(c.value, c.format, 9, 2, Settings(c.decimal, c.thousand)), c.expected);
  }
}

TEST(FloatToStrFTest, DefaultsToProgramSettings) {
  // This is a copy, while FormatSettings() gives access to the shared object, so the assignment
  // below does not alter it.
  const TFormatSettings saved = FormatSettings();
  FormatSettings() = Settings(",", " ");
  const std::string text = FloatToStrF(1234.5L, ffNumber, 8, 2);
  FormatSettings() = saved;
  EXPECT_EQ(text, "1 234,50");
}

// Passes only if StrToFloat throws EConvertError with the input quoted exactly as given. A value
// returned instead is recorded as a failure.
void ExpectConvertError(std::string_view text, const TFormatSettings& fs) {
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

// Blanks around the number are skipped. Results must equal the compiler's own literals to the last
// bit, and the largest value is that of the 80-bit format. An exponent too small gives zero, and a
// zero mantissa stays zero however large its exponent.
TEST(StrToFloatTest, AcceptsNumbers) {
  const TFormatSettings fs = Settings(".", ",");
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
  // Too large a number is not a conversion error: it becomes an infinity with the sign of the
  // text.
  EXPECT_EQ(StrToFloat("1e5000", fs), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(StrToFloat("-1e99999999999999999999", fs), -std::numeric_limits<Extended>::infinity());
}

// Spaces are skipped at the ends, but tabs are not. The thousand separator is refused even where
// it is the one set, so 1,000 fails, as do the hex, inf and nan forms that strtold accepts.
TEST(StrToFloatTest, RejectsEverythingElse) {
  const TFormatSettings fs = Settings(".", ",");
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
  const TFormatSettings comma = Settings(",", ".");
  EXPECT_EQ(StrToFloat(" 1,5 ", comma), 1.5L);
  EXPECT_EQ(StrToFloat("-0,1e1", comma), -1.0L);
  ExpectConvertError("1.5", comma);
  ExpectConvertError("1.000,5", comma);

  const TFormatSettings arabic = Settings("\u066B", "\u066C");
  EXPECT_EQ(StrToFloat("2\u066B25", arabic), 2.25L);
  ExpectConvertError("2.25", arabic);
  // U+066B is the two bytes D9 AB in UTF-8, and the separator has to match as a whole.
  ExpectConvertError("2\xD9", arabic);  // first byte of the separator only
}

struct ValCase {
  const char* text;
  Extended value;
  int code;
};

// The code is 0 on success, otherwise the position, counted from 1, of the character that stopped
// the reading: 5 for the second dot in 12.5.0. Text that ends too early gives its length plus one,
// so 1e gives 3. Leading blanks are skipped but count, and a trailing blank is an error. Unlike
// StrToFloat, Val reads an empty text or a lone dot as zero.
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
    // No row expects 99 or -1, so Val must set both results itself, including a zero value on
    // failure.
    Extended value = 99;
    int code = -1;
    Val(c.text, value, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ValTest, IgnoresFormatSettings) {
  const TFormatSettings saved = FormatSettings();
  FormatSettings() = Settings(",", ".");
  Extended value = 0;
  int dot_code = -1, comma_code = -1;
  Val("2.5", value, dot_code);
  // Kept apart because the next call fails and overwrites value.
  const Extended dot_value = value;
  Val("2,5", value, comma_code);
  FormatSettings() = saved;
  EXPECT_EQ(dot_code, 0);
  EXPECT_EQ(dot_value, 2.5L);
  EXPECT_EQ(comma_code, 2);
}

// As with StrToFloat, overflow gives a signed infinity, and the code stays 0 because the text
// itself is well formed.
TEST(ValTest, OutOfRangeIsStillANumber) {
  Extended value = 0;
  int code = -1;
  Val("-1e5000", value, code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::isinf(value) && value < 0);
}

}  // namespace
}  // namespace rtl
