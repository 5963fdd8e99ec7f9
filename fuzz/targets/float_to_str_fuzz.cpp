// FloatToStrF fed any 6-byte real: no crash, and the text is the value rounded
// once, half away from zero, to its last digit. Checked exactly, in whole
// numbers: the text read back is a whole number of units of its last digit,
// lies within half a unit of the value, and a value exactly halfway is
// rounded away from zero.
//
// Input: six bytes of the real, then a byte choosing the format (bit 7) and,
// with an eighth byte, any precision 1..18 and decimals 0..18 (otherwise one
// of the precision and decimals pairs the program uses).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/number_text.h"
#include "core/text/real48.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

struct Use {
  int precision;
  int digits;
};
constexpr Use kUses[] = {{6, 2}, {8, 2}, {8, 0}, {11, 2}, {13, 2}, {14, 2}, {18, 2}};

// A whole number >= 0 in base 2^32 digits, least significant first.
class Whole {
 public:
  explicit Whole(std::uint64_t n = 0) {
    for (; n != 0; n >>= 32) limbs_.push_back(static_cast<std::uint32_t>(n));
  }
  Whole& Times(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
    return *this;
  }
  Whole& TimesPowerOf(std::uint32_t base, int count) {
    for (int i = 0; i < count; ++i) Times(base);
    return *this;
  }
  Whole& Plus(std::uint32_t n) {
    std::uint64_t carry = n;
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      carry += limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    return *this;
  }
  // |a - b|.
  friend Whole Distance(const Whole& a, const Whole& b) {
    const bool a_larger = Compare(a, b) >= 0;
    const Whole& big = a_larger ? a : b;
    const Whole& small = a_larger ? b : a;
    Whole result = big;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      std::int64_t d = std::int64_t{result.limbs_[i]} - borrow -
                       (i < small.limbs_.size() ? std::int64_t{small.limbs_[i]} : 0);
      borrow = d < 0;
      if (d < 0) d += std::int64_t{1} << 32;
      result.limbs_[i] = static_cast<std::uint32_t>(d);
    }
    result.Trim();
    return result;
  }
  friend int Compare(const Whole& a, const Whole& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  bool IsZero() const { return limbs_.empty(); }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// The text as sign, decimal digits and power of ten: value = digits * 10^power.
struct ReadBack {
  bool negative = false;
  std::string digits;
  int power = 0;
  bool scientific = false;
};

ReadBack Read(const std::string& text) {
  ReadBack r;
  std::size_t i = 0;
  if (text[i] == '-') {
    r.negative = true;
    ++i;
  }
  bool point = false;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      Require(!point);
      point = true;
    } else if (c != ',') {
      Require(c >= '0' && c <= '9');
      r.digits += c;
      if (point) --r.power;
    }
  }
  Require(!r.digits.empty());
  if (i < text.size()) {
    r.scientific = true;
    r.power += std::stoi(text.substr(i + 1));
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  std::array<std::uint8_t, 6> bytes;
  std::copy(data, data + 6, bytes.begin());
  const Runtime::Real48 real = Runtime::Real48::FromBytes(bytes);
  Use use = kUses[data[6] % std::size(kUses)];
  if (size >= 8) use = {1 + data[7] % 18, (data[6] & 0x7F) % 19};
  const auto format =
      (data[6] & 0x80) ? Runtime::FloatFormat::ffFixed : Runtime::FloatFormat::ffNumber;

  Runtime::LocaleFormat fs;  // "." and ","
  const std::string text = Runtime::FloatToStrF(real, format, use.precision, use.digits, fs);
  const ReadBack back = Read(text);

  // The real, exactly: (2^39 + fraction) * 2^(exponent - 129 - 39), zero when
  // the exponent byte is 0.
  const bool zero = bytes[0] == 0;
  const bool negative = !zero && (bytes[5] & 0x80) != 0;
  std::uint64_t significand = std::uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    significand |= std::uint64_t{i == 5 ? std::uint8_t(bytes[i] & 0x7F) : bytes[i]}
                   << (8 * (i - 1));
  }
  const int two_power = bytes[0] - 129 - 39;

  // Everything below is scaled by 2^scale2 * 10^scale10 to whole numbers.
  const int scale2 = std::max(0, -two_power);
  const int scale10 = 80 + std::max(0, -back.power);
  auto ten_power = [&](int n) {  // 10^n, scaled
    return Whole(1).TimesPowerOf(2, scale2).TimesPowerOf(10, scale10 + n);
  };
  const Whole value =
      zero ? Whole()
           : Whole(significand).TimesPowerOf(2, two_power + scale2).TimesPowerOf(10, scale10);
  Whole shown;
  for (char c : back.digits) shown.Times(10).Plus(static_cast<std::uint32_t>(c - '0'));
  shown.TimesPowerOf(2, scale2).TimesPowerOf(10, scale10 + back.power);

  if (zero) {
    Require(shown.IsZero() && !back.negative);
    return 0;
  }
  // Integer digits of the value: the least e with |value| < 10^e.
  int integer_digits = -40;
  while (Compare(value, ten_power(integer_digits)) >= 0) ++integer_digits;
  // The unit of the last digit that may be shown.
  const int unit = std::max(integer_digits - use.precision, -use.digits);

  // A whole number of units.
  if (back.power < unit) {
    const std::size_t below = static_cast<std::size_t>(unit - back.power);
    const std::size_t zeros = back.digits.size() - std::min(back.digits.size(), below);
    Require(back.digits.find_first_not_of('0', zeros) == std::string::npos);
  }
  // Within half a unit, a half rounded away from zero.
  const Whole half = Whole(5).TimesPowerOf(2, scale2).TimesPowerOf(10, scale10 + unit - 1);
  const int off = Compare(Distance(shown, value), half);
  Require(off < 0 || (off == 0 && Compare(shown, value) > 0));
  // The sign: kept unless the text is zero; then kept only when the value is
  // at least a tenth of the last decimal place.
  if (!shown.IsZero()) {
    Require(back.negative == negative);
  } else {
    Require(back.negative == (negative && integer_digits >= -use.digits));
  }
  // Scientific exactly when the rounded integer part is longer than the precision.
  Require(back.scientific == (Compare(shown, ten_power(use.precision)) >= 0));
  return 0;
}
