// The two names of the settings record as their 13 bytes.
#include "core/settings/settings_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/cp1252.h"

namespace {

std::string CharBytes(const Settings::Name12& name) {
  return std::string(name.Chars.data(), name.Chars.size());
}

TEST(Name12BytesTest, AShorterNameLeavesTheBytesBehindItAsTheyWere) {
  Settings::Name12 name{};
  name.SetText("Mazda Bongo");
  ASSERT_EQ(name.Length, 11);
  name.SetText("Van");
  EXPECT_EQ(name.Length, 3);
  EXPECT_EQ(CharBytes(name), std::string("Vanda Bongo\0", 12));
  name.SetText("");
  EXPECT_EQ(name.Length, 0);
  EXPECT_EQ(CharBytes(name), std::string("Vanda Bongo\0", 12));
}

TEST(Name12BytesTest, ACharacterAboveFFFFIsOneQuestionMark) {
  Settings::Name12 name{};
  name.SetText("a\U0001F600b");
  EXPECT_EQ(name.Length, 3);
  EXPECT_EQ(CharBytes(name).substr(0, 3), "a?b");

  std::string faces;
  for (int i = 0; i < 13; ++i) faces += "\U0001F600";
  name.SetText(faces);
  EXPECT_EQ(name.Length, 12) << "twelve characters, not twelve bytes";
  EXPECT_EQ(CharBytes(name), std::string(12, '?'));
}

TEST(Name12BytesTest, TwelveCharactersOfABytePerCharacterFillTheField) {
  // "£" is two bytes of UTF-8 but one byte, A3, of the code page: twelve
  // characters go in whatever their UTF-8 length, one byte each.
  struct Case {
    std::string_view text;
    std::uint8_t length;
    std::string_view chars;
  };
  const Case cases[] = {
      {"\u00A3ghijklmnopq", 12, "\xA3ghijklmnopq"},
      {"\u00A3ghijklmnopqr", 12, "\xA3ghijklmnopq"},
      {"Z\u00A3ghijklmnopqr", 12, "Z\xA3ghijklmnop"},
      {"Van \u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3", 12,
       "Van \xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3"},
      {"\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3", 12,
       "\xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3\xA3"},
      {"\u00A3r", 2, "\xA3r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings::Name12 name{};
    name.SetText(c.text);
    EXPECT_EQ(name.Length, c.length);
    EXPECT_EQ(CharBytes(name).substr(0, name.Length), c.chars);
  }
}

TEST(Name12BytesTest, ALongNameStaysInsideItsThirteenBytes) {
  // The vehicle name is bytes 50 to 62, the currency name 63 to 75; the
  // reserved bytes follow. A long name with a "£" among them puts twelve
  // bytes into its field and nothing into what comes after.
  Settings::SettingsRecord record{};
  record.Reserved = {0xDE, 0xAD, 0xBE, 0xEF};
  record.CurrencyName.SetText(
      "\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3");
  record.VehicleName.SetText("Z\u00A3ghijklmnopqr");
  const Settings::SettingsBytes bytes = Settings::ToBytes(record);
  const std::uint8_t tail[30] = {
      12,   'Z',  0xA3, 'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',  'o',  'p',   // 50
      12,   0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3, 0xA3,  // 63
      0xDE, 0xAD, 0xBE, 0xEF,                                                        // 76
  };
  for (std::size_t at = 50; at < 80; ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(bytes[at], tail[at - 50]);
  }
}

// A stand-in for the desktop layer's composition: only "e" + U+0301 to "é".
std::string ComposeAcuteE(std::string_view text) {
  std::string out(text);
  for (std::size_t at; (at = out.find("e\xCC\x81")) != std::string::npos;) {
    out.replace(at, 3, "\xC3\xA9");
  }
  return out;
}

TEST(Name12BytesTest, TheTwelveCharactersAreCountedAfterComposition) {
  // "e" and a combining acute are one "é", E9, once composed: thirteen code
  // points as typed, twelve characters stored.
  Runtime::SetTextComposer(ComposeAcuteE);
  Settings::Name12 name{};
  name.SetText("Cafe\u0301 Renault");
  Runtime::SetTextComposer(nullptr);
  EXPECT_EQ(name.Length, 12);
  EXPECT_EQ(CharBytes(name), "Caf\xE9 Renault");
}

}  // namespace
