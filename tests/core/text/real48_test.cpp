/*
 * Checks how an extended value is packed into the six-byte Real48 and widened back, byte by byte,
 * against values worked out by hand. The first byte is the exponent plus 129; the other five hold
 * 39 fraction bits, least significant byte first, with the sign in the top bit of the last.
 * Results go through Hex so that a failed comparison prints readable bytes. The tests go from
 * plain values and exact widening to the edges: zero, rounding, underflow, overflow, memory layout
 * and arithmetic.
 */
#include "core/text/real48.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/text/errors.h"

namespace Runtime {
namespace {

using Bytes6 = std::array<std::uint8_t, 6>;

std::string Hex(const Bytes6& bytes) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  // Drops the space after the last byte; six bytes have gone in, so the text is not empty.
  text.pop_back();
  return text;
}

// Forty one bits under exponent byte FF: 255 - 129 = 126, and the significand falls one unit of
// the last place, 2^-39, short of 2.
constexpr Extended kLargest = (2.0L - 0x1p-39L) * 0x1p126L;

struct StoreCase {
  Extended value;
  Bytes6 bytes;
};

// By hand for 1.5 = 1.5 x 2^0: exponent byte 129 = 81, fraction 0.5 x 128 = 64 = 40 in the last
// byte; a minus sign adds 80 and makes it C0.
TEST(Real48Test, StoresKnownValues) {
  const StoreCase cases[] = {
      {55.0L, {0x86, 0x00, 0x00, 0x00, 0x00, 0x5C}},
      {1.5L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
      {-1.5L, {0x81, 0x00, 0x00, 0x00, 0x00, 0xC0}},
      {0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {1.0L / 3, {0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}},
      {0.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-0.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {999999.995L, {0x94, 0x85, 0xEB, 0xFF, 0x23, 0x74}},
      {0x1p-128L, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(Hex(Real48(c.value).Bytes()), Hex(c.bytes));
  }
}

struct WideningCase {
  Bytes6 bytes;
  Extended value;  // worked out by hand: (2^39 + fraction) x 2^(e - 129 - 39)
};

// A 40-bit significand fits in an extended one without rounding, so plain equality is the right
// test, and narrowing the result must give the same bytes again.
TEST(Real48Test, WideningIsExactAndRoundTrips) {
  const WideningCase cases[] = {
      // 0x86 - 129 = 5; fraction 5C << 32 = 0.71875 x 2^39: 1.71875 x 32.
      {{0x86, 0x00, 0x00, 0x00, 0x00, 0x5C}, 55.0L},
      // 2^39 + 4C CCCC CCCD = CC CCCC CCCD, exponent -4.
      {{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, 0xCCCCCCCCCDp-43L},
      // Sign bit set; 2^39 + 74 23FF EB85, exponent 19: -999999.99499988...
      {{0x94, 0x85, 0xEB, 0xFF, 0x23, 0xF4}, -0xF423FFEB85p-20L},
      {{0x01, 0x00, 0x00, 0x00, 0x00, 0x80}, -0x1p-128L},
      {{0x01, 0x01, 0x00, 0x00, 0x00, 0x00}, 0x8000000001p-167L},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 0xFFFFFFFFFFp87L},
      {{0x81, 0x01, 0x00, 0x00, 0x00, 0x00}, 1.0L + 0x1p-39L},
      // 2^39 + 1A 7856 3412, exponent 0x9C - 129 = 27.
      {{0x9C, 0x12, 0x34, 0x56, 0x78, 0x1A}, 0x9A78563412p-12L},
  };
  for (const WideningCase& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    const Extended wide = Real48::FromBytes(c.bytes);
    EXPECT_EQ(wide, c.value);
    EXPECT_EQ(Hex(Real48(wide).Bytes()), Hex(c.bytes));
  }
  // CC CCCC CCCD is 0.2 above 0.1 x 2^43, and 0.2 x 2^-43 is the 2.27E-14 that the decimals show
  // past 0.1.
  const Extended tenth = Real48::FromBytes({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});
  char text[64];
  std::snprintf(text, sizeof text, "%.40Lf", tenth);
  EXPECT_STREQ(text, "0.1000000000000227373675443232059478759766");
}

TEST(Real48Test, ZeroExponentByteMeansZero) {
  const Extended wide = Real48::FromBytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(wide, 0.0L);
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(wide));
  EXPECT_EQ(static_cast<Extended>(Real48()), 0.0L);
}

struct ReadBackCase {
  Extended value;
  const char* stored;  // the stored value in full: a binary fraction has a
                       // finite decimal expansion
};

TEST(Real48Test, NarrowingLosesDigitsBeyondFortyBits) {
  const ReadBackCase cases[] = {
      {999999.995L, "999999.99499988555908203125"},
      {4.546092L, "4.5460919999968609772622585296630859375"},
      {3.785411784L, "3.78541178399973432533442974090576171875"},
      {99999.99L, "99999.9900000095367431640625"},
      {9999.99L, "9999.98999999463558197021484375"},
  };
  for (const ReadBackCase& c : cases) {
    const std::string expected = c.stored;
    // Asks for just as many decimals as the expected text has, so that printing rounds nothing
    // away: the last place of 999999.995 is 2^-20, which takes 20 decimals.
    const int decimals = static_cast<int>(expected.size() - expected.find('.') - 1);
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, static_cast<Extended>(Real48(c.value)));
    EXPECT_EQ(text, expected);
  }
}

// One unit of the last place at 1 is 2^-39, so 1 + 5 x 2^-40 lies 2.5 units up and goes to 3,
// where half-even would give 2.
TEST(Real48Test, RoundsOnFirstDroppedBitTiesAwayFromZero) {
  const StoreCase cases[] = {
      // Exactly half-way: up in magnitude, also where half-even would go down.
      {1.0L + 0x1p-40L, {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
      {-(1.0L + 0x1p-40L), {0x81, 0x01, 0x00, 0x00, 0x00, 0x80}},
      {1.0L + 5 * 0x1p-40L, {0x81, 0x03, 0x00, 0x00, 0x00, 0x00}},
      // Just below half-way: down.
      {1.0L + 0x1p-40L - 0x1p-63L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-(1.0L + 0x1p-40L - 0x1p-63L), {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      // Carry out of the top raises the exponent.
      {2.0L - 0x1p-40L, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-(2.0L - 0x1p-40L), {0x82, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {(2.0L - 0x1p-40L - 0x1p-63L) * 0x1p126L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      // ... which can lift a value just below 2^-128 into range.
      {(2.0L - 0x1p-40L) * 0x1p-129L, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(Hex(Real48(c.value).Bytes()), Hex(c.bytes));
  }
}

// The smallest nonzero magnitude is 2^-128. The third case already fits in 40 bits, so no rounding
// lifts it to that bound.
TEST(Real48Test, TooSmallBecomesUnsignedZero) {
  const Extended cases[] = {
      0x1p-129L,
      -0x1p-129L,
      (2.0L - 0x1p-39L) * 0x1p-129L,
      -1e-300L,
      std::numeric_limits<Extended>::denorm_min(),
      -LDBL_MIN,
  };
  for (Extended value : cases) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_EQ(Hex(Real48(value).Bytes()), Hex(Bytes6{}));
  }
}

// (2 - 2^-40) x 2^126 is below 2^127 but rounds up to it, and 2^127 would need the exponent byte
// 127 + 129 = 256.
TEST(Real48Test, TooLargeThrowsOverflow) {
  const Extended cases[] = {
      0x1p127L,
      -0x1p127L,
      (2.0L - 0x1p-40L) * 0x1p126L,
      1e39L,
      LDBL_MAX,
      std::numeric_limits<Extended>::infinity(),
      -std::numeric_limits<Extended>::infinity(),
      std::numeric_limits<Extended>::quiet_NaN(),
  };
  for (Extended value : cases) {
    SCOPED_TRACE(static_cast<double>(value));
    try {
      Real48 stored(value);
      ADD_FAILURE() << "stored as " << Hex(stored.Bytes());
    } catch (const EOverflow& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
  }
}

TEST(Real48Test, ObjectRepresentationIsTheSixBytes) {
  const Real48 value(-1234.5678L);
  Bytes6 raw;
  std::memcpy(raw.data(), &value, sizeof value);
  EXPECT_EQ(Hex(raw), Hex(value.Bytes()));

  Real48 copy;
  std::memcpy(&copy, raw.data(), raw.size());
  EXPECT_EQ(static_cast<Extended>(copy), static_cast<Extended>(value));
}

TEST(Real48Test, ArithmeticWidensToExtended) {
  const Real48 a(3.0L), b(1.0L / 3);
  // The stored third lies just above 1/3. Its product with 3 needs 42 bits,
  // exact in extended; narrowed back to 40 bits it is exactly 1.
  // The stored third is AA AAAA AAAB x 2^-41, and 3 x AA AAAA AAAB =
  // 2000 0000 0001: the product is 1 + 2^-41 exactly.
  const Extended product = a * b;
  // Would fail if the operator narrowed its result to 40 bits, since that gives exactly 1.
  EXPECT_EQ(product, 1.0L + 0x1p-41L);
  EXPECT_EQ(static_cast<Extended>(Real48(product)), 1.0L);
}

}  // namespace
}  // namespace Runtime
