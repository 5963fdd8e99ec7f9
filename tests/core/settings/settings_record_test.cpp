// The two names of the settings record as their 13 bytes.
#include "core/settings/settings_record.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
