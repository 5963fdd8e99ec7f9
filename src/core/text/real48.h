// The 6-byte real of the saved records, and the extended type all arithmetic
// is done in.
//
// A Real48 is only a storage format: it widens exactly to Extended, and an
// Extended is narrowed into it on every store. Its six bytes are copied as they
// are into the 80-byte file record, so the class is exactly those six bytes.
//
// Byte layout, least significant first:
//   byte 0       exponent e, bias 129; e == 0 means zero whatever the rest holds
//   bytes 1..5   39-bit fraction f, bits 0-7 in byte 1 ... bits 32-38 in byte 5
//   byte 5 bit 7 sign
// Value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129). There is no infinity, NaN,
// negative zero or subnormal. Smallest nonzero magnitude 2^-128, largest
// (2 - 2^-39) * 2^126 (about 1.7e38). 40 significant bits: 11-12 decimal digits.
//
// Narrowing keeps the top 40 bits of the extended significand, rounding on the
// first dropped bit (ties away from zero). Too small a result becomes zero
// silently; a magnitude that rounds to 2^127 or more (and infinity, NaN) throws
// EOverflow. Examples, bytes 0..5:
//
//   Real48(55.0L).Bytes()        == 86 00 00 00 00 5C
//   Real48(0.1L).Bytes()         == 7D CD CC CC CC 4C   (reads back 0.1000000000000227...)
//   Real48(-1.5L).Bytes()        == 81 00 00 00 00 C0
//   Extended(Real48(99999.99L))  == 99999.99000000953...
//   Real48(0x1p-129L)            is zero
//   Real48(0x1p127L)             throws EOverflow("Floating point overflow")
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Runtime {

// The x87 80-bit extended type: 64-bit significand with an explicit leading
// bit, 15-bit exponent. Every intermediate value of the program is one.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the x86 80-bit extended format");

class Real48 {
 public:
  // Zero.
  Real48() = default;

  // The nearest Real48 to `value` as described above. Throws EOverflow when the
  // rounded magnitude is 2^127 or more, or `value` is infinite or NaN.
  explicit Real48(Extended value);

  // Exact; implicit so that expressions like `a * b` on stored values are
  // evaluated in extended precision.
  operator Extended() const;

  // The stored bytes, 0..5 as laid out above. FromBytes accepts any six bytes.
  static Real48 FromBytes(const std::array<std::uint8_t, 6>& bytes);
  std::array<std::uint8_t, 6> Bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, 6> bytes_{};
};

static_assert(sizeof(Real48) == 6);
static_assert(std::is_trivially_copyable_v<Real48>);
static_assert(std::is_standard_layout_v<Real48>);

}  // namespace Runtime
