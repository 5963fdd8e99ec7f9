#include "core/text/real48.h"

#include <cstring>

#include "core/text/errors.h"

namespace Runtime {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kReal48Bias = 129;
constexpr int kFractionBits = 39;
constexpr int kDroppedBits = 64 - (kFractionBits + 1);  // 24
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;

// The 10 meaningful bytes of an Extended: the significand (leading bit
// explicit) followed by sign and biased exponent.
struct ExtendedParts {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;  // bit 15 sign, bits 0-14 biased exponent
};

ExtendedParts Split(Extended value) {
  ExtendedParts parts;
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &value, sizeof raw);
  std::memcpy(&parts.significand, raw, 8);
  std::memcpy(&parts.sign_exponent, raw + 8, 2);
  return parts;
}

Extended Join(const ExtendedParts& parts) {
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &parts.significand, 8);
  std::memcpy(raw + 8, &parts.sign_exponent, 2);
  Extended value;
  std::memcpy(&value, raw, sizeof raw);
  return value;
}

}  // namespace

Real48::Real48(Extended value) {
  const ExtendedParts parts = Split(value);
  const bool negative = (parts.sign_exponent & 0x8000) != 0;
  const int exponent = parts.sign_exponent & 0x7FFF;
  if (exponent == 0x7FFF) throw EOverflow();  // infinity or NaN
  // Zero, subnormals, and encodings without the leading bit (which arithmetic
  // never produces) are all far below 2^-128.
  if (exponent == 0 || (parts.significand >> 63) == 0) return;

  std::uint64_t kept = parts.significand >> kDroppedBits;  // 40 bits, leading 1
  kept += (parts.significand >> (kDroppedBits - 1)) & 1;   // half or more: up
  int stored_exponent = exponent - kExtendedBias + kReal48Bias;
  if (kept >> (kFractionBits + 1)) {  // carried out of the top: now 2^40
    kept >>= 1;
    ++stored_exponent;
  }
  if (stored_exponent <= 0) return;  // underflow: zero, sign dropped
  if (stored_exponent > 255) throw EOverflow();

  const std::uint64_t fraction = kept & kFractionMask;
  bytes_[0] = static_cast<std::uint8_t>(stored_exponent);
  for (int i = 0; i < 5; ++i) bytes_[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) bytes_[5] |= 0x80;
}

Real48::operator Extended() const {
  if (bytes_[0] == 0) return 0.0L;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes_[1 + i]} << (8 * i);
  fraction &= kFractionMask;
  ExtendedParts parts;
  parts.significand = (std::uint64_t{1} << 63) | (fraction << kDroppedBits);
  parts.sign_exponent = static_cast<std::uint16_t>(bytes_[0] - kReal48Bias + kExtendedBias);
  if (bytes_[5] & 0x80) parts.sign_exponent |= 0x8000;
  return Join(parts);
}

Real48 Real48::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  Real48 result;
  result.bytes_ = bytes;
  return result;
}

}  // namespace Runtime
