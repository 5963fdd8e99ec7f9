// FloatToStrF fed any 6-byte real with each precision and decimals the
// program uses: no crash, and the text reads back within half a unit of its
// last digit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/number_text.h"
#include "runtime/real48.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

struct Use {
  int precision;
  int digits;
};
constexpr Use kUses[] = {{6, 2}, {8, 2}, {8, 0}, {11, 2}, {13, 2}, {14, 2}, {18, 2}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  std::array<std::uint8_t, 6> bytes;
  std::copy(data, data + 6, bytes.begin());
  const rtl::Extended value = rtl::Real48::FromBytes(bytes);
  const Use use = kUses[data[6] % std::size(kUses)];
  const auto format = (data[6] & 0x80) ? rtl::TFloatFormat::ffFixed : rtl::TFloatFormat::ffNumber;

  rtl::TFormatSettings fs;  // "." and ","
  std::string text = rtl::FloatToStrF(value, format, use.precision, use.digits, fs);
  std::string plain;
  for (char c : text) {
    if (c != ',') plain += c;
  }
  const rtl::Extended back = rtl::StrToFloat(plain, fs);

  // The unit of the last digit shown: the last decimal in the fixed form, the
  // last significant digit in the general form.
  const rtl::Extended magnitude = std::fabs(value);
  rtl::Extended unit = std::pow(10.0L, -use.digits);
  if (const std::size_t e = plain.find('E'); e != std::string::npos) {
    const int power = std::stoi(plain.substr(e + 1));
    unit = std::pow(10.0L, power - (use.precision - 1));
  } else {
    const std::size_t sign = plain[0] == '-' ? 1 : 0;
    const std::string integer = plain.substr(sign, plain.find('.') - sign);
    const int integer_digits = integer == "0" ? 0 : static_cast<int>(integer.size());
    if (integer_digits + use.digits > use.precision) {
      unit = std::pow(10.0L, integer_digits - use.precision);
    }
  }
  // A little over half a unit: the digits are first rounded to 18 places.
  Require(std::fabs(back - value) <= unit * 0.5L * (1 + 1e-15L) + magnitude * 1e-17L);
  return 0;
}
