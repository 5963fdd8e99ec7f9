#include "core/text/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/text/errors.h"

namespace Runtime {

namespace {

constexpr int kMaxDigits = 18;

// A decimal value 0.d1d2d3... * 10^exponent; no digits means zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  char DigitAt(int i) const {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
  }
};

// A nonnegative whole number in base 10^9 digits, least significant first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t n) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(n % kBase));
      n /= kBase;
    } while (n != 0);
  }

  // `factor` below 2^31, so that a limb times it plus the carry fits 64 bits.
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
  }

  // Decimal digits, most significant first, without leading zeros.
  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(kLimbDigits - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  static constexpr std::size_t kLimbDigits = 9;
  std::vector<std::uint32_t> limbs_;
};

// Every digit of a finite `value`, exactly, with trailing zeros removed. A
// binary fraction always has a finite decimal expansion: with value = m * 2^k,
// m whole, it is m * 2^k for k >= 0 and m * 5^-k / 10^-k for k < 0.
//
//   ToDecimal(2.5L) == {digits "25", exponent 1}
//   ToDecimal(0x1p-3L) == {digits "125", exponent 0}   // 0.125
Decimal ToDecimal(Extended value) {
  Decimal d;
  if (value == 0) return d;  // also -0: no sign
  d.negative = std::signbit(value);
  int binary_exponent = 0;
  const Extended fraction = std::frexp(std::fabs(value), &binary_exponent);  // [0.5, 1)
  constexpr int kSignificandBits = std::numeric_limits<Extended>::digits;
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
  int k = binary_exponent - kSignificandBits;
  for (; significand % 2 == 0; significand /= 2) ++k;

  BigDecimal whole(significand);
  constexpr int kTwosPerStep = 29;   // 2^29 < 2^31
  constexpr int kFivesPerStep = 13;  // 5^13 = 1220703125 < 2^31
  constexpr std::uint32_t kFivePowers[kFivesPerStep + 1] = {
      1,     5,      25,      125,     625,      3125,      15625,
      78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
  for (int twos = k; twos > 0; twos -= kTwosPerStep) {
    whole.MultiplyBy(std::uint32_t{1} << std::min(twos, kTwosPerStep));
  }
  for (int fives = -k; fives > 0; fives -= kFivesPerStep) {
    whole.MultiplyBy(kFivePowers[std::min(fives, kFivesPerStep)]);
  }
  d.digits = whole.Digits();
  d.exponent = static_cast<int>(d.digits.size()) + std::min(k, 0);
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `count` significant digits of an exact expansion, rounding half away
// from zero: the first dropped digit alone decides, since a 5 there is at
// least half. With count below zero the value is lost entirely, sign and all;
// with count zero it becomes 1 unit of the next place up or a zero that keeps
// its sign.
void RoundTo(Decimal& d, int count) {
  if (count < 0) {
    d = Decimal{};
    return;
  }
  if (count < static_cast<int>(d.digits.size())) {
    const bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    int i = count - 1;
    for (; up && i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (up && i >= 0) {
      ++d.digits[i];
    } else if (up) {  // carried out of the top: 99.9 -> 100
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string Scientific(const Decimal& d, const LocaleFormat& fs) {
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (d.digits.size() > 1) text += fs.DecimalSeparator + d.digits.substr(1);
  return text + "E" + std::to_string(d.exponent - 1);
}

std::string Fixed(const Decimal& d, FloatFormat format, int digits, const LocaleFormat& fs) {
  std::string integer;
  for (int i = 0; i < d.exponent; ++i) integer += d.DigitAt(i);
  if (integer.empty()) integer = "0";

  std::string text = d.negative ? "-" : "";
  const bool grouped = format == FloatFormat::ffNumber && !fs.ThousandSeparator.empty();
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (grouped && i > 0 && (integer.size() - i) % 3 == 0) text += fs.ThousandSeparator;
    text += integer[i];
  }
  if (digits > 0) {
    text += fs.DecimalSeparator;
    for (int i = 0; i < digits; ++i) text += d.DigitAt(d.exponent + i);
  }
  return text;
}

// The pieces of a number's text; value = mantissa * 10^exponent.
struct NumberParts {
  bool negative = false;
  std::string mantissa;    // integer digits followed by fraction digits
  long long exponent = 0;  // saturated far outside the Extended range
  bool has_digits = false;
};

// Where a scan stopped: `stop` is the index of the first character that does
// not fit, or the text ended where more was required.
struct ScanResult {
  std::size_t stop = 0;
  bool ended_early = false;
};

// Reads sign, digits, `separator` and digits, exponent from text[pos...].
// Stops at the first character that does not fit; the caller decides whether
// anything may follow.
ScanResult ScanNumber(std::string_view text, std::size_t pos, std::string_view separator,
                      NumberParts& parts) {
  const std::size_t n = text.size();
  if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
    parts.negative = text[pos] == '-';
    if (++pos == n) return {n, true};
  }
  for (; pos < n && IsDigit(text[pos]); ++pos) parts.mantissa += text[pos];
  if (!separator.empty() && text.substr(pos).starts_with(separator)) {
    pos += separator.size();
    for (; pos < n && IsDigit(text[pos]); ++pos) {
      parts.mantissa += text[pos];
      --parts.exponent;
    }
  }
  parts.has_digits = !parts.mantissa.empty();
  if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
    if (++pos == n) return {n, true};
    bool exponent_negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
      exponent_negative = text[pos] == '-';
      if (++pos == n) return {n, true};
    }
    if (!IsDigit(text[pos])) return {pos, false};
    long long written = 0;
    for (; pos < n && IsDigit(text[pos]); ++pos) {
      written = std::min(written * 10 + (text[pos] - '0'), 1'000'000'000LL);
    }
    parts.exponent += exponent_negative ? -written : written;
  }
  return {pos, false};
}

// The correctly rounded Extended nearest to the parsed number. The text given
// to strtold has no decimal point, so the C locale cannot change its meaning.
Extended Convert(const NumberParts& parts) {
  const std::size_t first = parts.mantissa.find_first_not_of('0');
  if (first == std::string::npos) return parts.negative ? -0.0L : 0.0L;
  const std::string_view mantissa = std::string_view(parts.mantissa).substr(first);
  // Beyond these bounds the result is infinity or zero whatever the exponent
  // (Extended spans about 10^-4951..10^4932); clamping keeps the
  // exponent short without changing the result.
  const long long length = static_cast<long long>(mantissa.size());
  const long long exponent = std::clamp(parts.exponent, -(length + 20000), 20000LL);
  std::string normal = parts.negative ? "-" : "";
  normal += mantissa;
  normal += "E" + std::to_string(exponent);
  return std::strtold(normal.c_str(), nullptr);
}

}  // namespace

std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits,
                        const LocaleFormat& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 1, kMaxDigits);
  digits = std::clamp(digits, 0, kMaxDigits);

  Decimal d = ToDecimal(value);
  if (!d.digits.empty()) RoundTo(d, std::min(precision, d.exponent + digits));
  // Only a cut at `precision` digits can leave more integer digits than that,
  // so `d` already holds the value to `precision` significant digits here.
  if (!d.digits.empty() && d.exponent > precision) return Scientific(d, fs);
  return Fixed(d, format, digits, fs);
}

Extended StrToFloat(std::string_view text, const LocaleFormat& fs) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin != std::string_view::npos) {
    const std::string_view trimmed = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    NumberParts parts;
    const ScanResult scan = ScanNumber(trimmed, 0, fs.DecimalSeparator, parts);
    if (!scan.ended_early && scan.stop == trimmed.size() && parts.has_digits) {
      return Convert(parts);
    }
  }
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

void ParseNumber(std::string_view text, Extended& value, int& code) {
  const std::size_t begin = std::min(text.find_first_not_of(' '), text.size());
  NumberParts parts;
  const ScanResult scan = ScanNumber(text, begin, ".", parts);
  value = 0;
  if (scan.ended_early) {
    code = static_cast<int>(text.size()) + 1;
  } else if (scan.stop < text.size()) {
    code = static_cast<int>(scan.stop) + 1;
  } else {
    code = 0;
    value = Convert(parts);
  }
}

}  // namespace Runtime
