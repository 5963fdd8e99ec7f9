// UTF-8 decoding, one code point at a time, on text that is not all well
// formed. The code points are worked out by hand from UTF-8's rules: a byte
// 80 to BF only continues a character, so one met where a character starts
// is ill formed and is U+FFFD, one byte consumed, as the header says.
#include "core/text/short_string.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The text's bytes in hex, for the trace.
std::string Hex(std::string_view text) {
  std::string hex;
  char byte[4];
  for (const char c : text) {
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    hex += byte;
  }
  return hex;
}

TEST(Utf8NextTest, EachStrayContinuationByteIsOneReplacementCharacter) {
  struct Case {
    std::string_view text;
    // Each call's code point and where it leaves `at`, to the end.
    std::vector<std::pair<char32_t, std::size_t>> steps;
  };
  const Case cases[] = {
      {"\x80", {{0xFFFD, 1}}},  // the least continuation byte, alone
      {"\xBF", {{0xFFFD, 1}}},  // the greatest
      {"\x80z", {{0xFFFD, 1}, {U'z', 2}}},
      // After a whole "é" (C3 A9), one A9 too many.
      {"\xC3\xA9\xA9", {{0xE9, 2}, {0xFFFD, 3}}},
      // A run of them: one each.
      {"q\x80\x9F\xBF", {{U'q', 1}, {0xFFFD, 2}, {0xFFFD, 3}, {0xFFFD, 4}}},
      // The last byte of the text.
      {"ab\x85", {{U'a', 1}, {U'b', 2}, {0xFFFD, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    std::size_t at = 0;
    for (const auto& [code, after] : c.steps) {
      ASSERT_LT(at, c.text.size());
      EXPECT_EQ(Runtime::Utf8Next(c.text, at), code);
      EXPECT_EQ(at, after);
    }
    EXPECT_EQ(at, c.text.size());
  }
}

}  // namespace
