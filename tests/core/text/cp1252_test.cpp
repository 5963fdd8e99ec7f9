// Code page 1252 both ways, entry by entry, against the code page's own
// table written out below.
#include "core/text/cp1252.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text/short_string.h"

namespace {

// The code point of every byte, 00 to FF. The five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same value,
// so that no byte of a file is lost.
constexpr std::array<char32_t, 256> kCodePage = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 78
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// UTF-8 by its bit patterns: 0xxxxxxx, 110xxxxx 10xxxxxx, 1110xxxx ...
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 + (c >> 6));
    out += static_cast<char>(0x80 + (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 + (c >> 12));
    out += static_cast<char>(0x80 + ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 + (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 + (c >> 18));
    out += static_cast<char>(0x80 + ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 + ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 + (c & 0x3F));
  }
  return out;
}

std::string Label(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

TEST(Cp1252Test, EveryByteDecodesToItsCodePoint) {
  for (unsigned b = 0; b < 256; ++b) {
    SCOPED_TRACE(Label(b));
    EXPECT_EQ(Runtime::Cp1252ToUtf8(std::string(1, static_cast<char>(b))), Utf8(kCodePage[b]));
  }
}

TEST(Cp1252Test, EveryCodePointOfThePageEncodesToItsByte) {
  for (unsigned b = 0; b < 256; ++b) {
    if (kCodePage[b] >= 0x80 && kCodePage[b] <= 0x9F) continue;  // the five undefined: "?"
    SCOPED_TRACE(Label(kCodePage[b]));
    EXPECT_EQ(Runtime::Utf8ToCp1252(Utf8(kCodePage[b])), std::string(1, static_cast<char>(b)));
  }
}

TEST(Cp1252Test, ACodePointWithoutAByteIsOneQuestionMark) {
  // Every C1 control (the five the undefined bytes decode to among them),
  // letters beyond the page, and characters above U+FFFF (four UTF-8 bytes,
  // still one character).
  const char32_t outside[] = {0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085,  0x0086,  0x0087,
                              0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D,  0x008E,  0x008F,
                              0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095,  0x0096,  0x0097,
                              0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D,  0x009E,  0x009F,
                              0x0100, 0x0142, 0x20AD, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
  for (char32_t c : outside) {
    SCOPED_TRACE(Label(c));
    EXPECT_EQ(Runtime::Utf8ToCp1252("a" + Utf8(c) + "b"), "a?b");
  }
}

TEST(Cp1252Test, AMalformedSequenceIsOneQuestionMark) {
  // Each malformed sequence is one "?", never a byte passed through as it
  // came: a lone A3 is no "£". A sequence cut short is the lead byte and the
  // continuation bytes read before the break; what broke it is read afresh.
  struct Case {
    std::string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"\xA3", "?"},              // a lone continuation byte
      {"q\x80\xBFz", "q??z"},     // two of them
      {"\xC2\xA3\xA3", "\xA3?"},  // "£" and one continuation too many
      {"q\xC3", "q?"},            // cut short at the end: 2 bytes
      {"q\xE2\x82", "q?"},        // 3 bytes ("€" less its last)
      {"q\xF0\x9F\x98", "q?"},    // 4 bytes
      {"\xC3z", "?z"},            // cut short in the middle
      {"\xE2\x82z", "?z"},
      {"\xE2\x82\xC3\xA9", "?\xE9"},  // broken by the lead byte of "é"
      {"\xE2\xC2\xA3z", "?\xA3z"},    // broken by the lead byte of "£"
      {"\xF8q\xFF", "?q?"},           // bytes no UTF-8 sequence starts with
  };
  for (const Case& c : cases) {
    std::string hex;
    for (const char ch : c.text) hex += Label(static_cast<unsigned char>(ch)).substr(2) + " ";
    SCOPED_TRACE(hex);
    EXPECT_EQ(Runtime::Utf8ToCp1252(c.text), c.bytes);
  }
}

TEST(Cp1252Test, ASequenceThatIsNoCharacterIsOneQuestionMark) {
  // Well formed but no character: a NUL, a "c" or a "£" written in more
  // bytes than they need must not come through as that byte.
  struct Case {
    std::string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {std::string_view("\xC0\x80", 2), "?"},  // NUL in two bytes
      {"\xC1\xA3", "?"},                       // "c" in two bytes
      {"\xE0\x82\xA3", "?"},                   // "\xA3" (the pound's code) in three
      {"\xF0\x80\x80\xA3", "?"},               // ... and in four
      {"\xED\xA0\x80z", "?z"},                 // a surrogate
      {"\xF4\x90\x80\x80", "?"},               // past U+10FFFF
      {"\xE0\xA0\x80", "?"},                   // the least of three: U+0800, not in the code page
  };
  for (const Case& c : cases) {
    std::string hex;
    for (const char ch : c.text) hex += Label(static_cast<unsigned char>(ch)).substr(2) + " ";
    SCOPED_TRACE(hex);
    EXPECT_EQ(Runtime::Utf8ToCp1252(c.text), c.bytes);
  }
  // The least of each length is a character: decoded, not refused.
  std::size_t at = 0;
  EXPECT_EQ(Runtime::Utf8Next("\xE0\xA0\x80", at), U'\u0800');
  at = 0;
  EXPECT_EQ(Runtime::Utf8Next("\xF0\x90\x80\x80", at), U'\U00010000');
  at = 0;
  EXPECT_EQ(Runtime::Utf8Next("\xC2\x80", at), U'\u0080');
}

}  // namespace

namespace {

// A stand-in for the desktop layer's composition: only "e" + U+0301 to "é".
std::string ComposeAcuteE(std::string_view text) {
  std::string out(text);
  for (std::size_t at; (at = out.find("e\xCC\x81")) != std::string::npos;) {
    out.replace(at, 3, "\xC3\xA9");
  }
  return out;
}

class Cp1252ComposerTest : public ::testing::Test {
 protected:
  void TearDown() override { Runtime::SetTextComposer(nullptr); }
};

TEST_F(Cp1252ComposerTest, TheInstalledCompositionComesBeforeTheCodePage) {
  Runtime::SetTextComposer(ComposeAcuteE);
  EXPECT_EQ(Runtime::Utf8ToCp1252("Cafe\xCC\x81"), "Caf\xE9");
  // What the composition leaves is converted as before: a lone mark is "?".
  EXPECT_EQ(Runtime::Utf8ToCp1252("a\xCC\x81"), "a?");
}

TEST_F(Cp1252ComposerTest, WithoutACompositionTextIsConvertedAsItComes) {
  Runtime::SetTextComposer(ComposeAcuteE);
  Runtime::SetTextComposer(nullptr);
  EXPECT_EQ(Runtime::Utf8ToCp1252("e\xCC\x81"), "e?");
}

}  // namespace
