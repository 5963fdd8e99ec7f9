#include "core/entry/numeric_key_filter.h"

#include <gtest/gtest.h>

#include "core/desktop/beep.h"

namespace {

struct KeyCase {
  const char* box;
  char32_t key;
  long double limit;
  bool accepted;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << '"' << c.box << "\" + " << static_cast<unsigned>(c.key);
}

class KeyFilterTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    Runtime::SetBeepHandler([this](unsigned t) { beeps_.push_back(t); });
  }
  void TearDown() override { Runtime::SetBeepHandler({}); }
  std::vector<unsigned> beeps_;
};

TEST_P(KeyFilterTest, AcceptsOrDiscardsWithABeep) {
  const KeyCase& c = GetParam();
  char32_t key = c.key;
  NumericEntry::FilterNumericKey(c.box, key, Runtime::Real48(c.limit));
  EXPECT_EQ(key, c.accepted ? c.key : U'\0');
  EXPECT_EQ(beeps_, c.accepted ? std::vector<unsigned>{} : std::vector<unsigned>{0});
}

constexpr long double kMain = 99999.99L, kSettings = 9999.99L;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFilterTest,
    ::testing::Values(
        KeyCase{"", '.', kMain, true}, KeyCase{"", '5', kMain, true},
        KeyCase{"", 'a', kMain, false}, KeyCase{"", '-', kMain, false},
        KeyCase{"", '+', kMain, false}, KeyCase{"1", ',', kMain, false},
        KeyCase{"1", 'E', kMain, false}, KeyCase{"1", ' ', kMain, false},
        KeyCase{"1", 13, kMain, false}, KeyCase{"1", 22, kMain, false},  // Enter, Ctrl+V
        KeyCase{"12.5", '.', kMain, false}, KeyCase{"12.5", '7', kMain, true},
        KeyCase{"99999", '9', kMain, false}, KeyCase{"99999", '.', kMain, true},
        KeyCase{"99999.9", '9', kMain, true}, KeyCase{"99999.99", '1', kMain, false},
        KeyCase{"99999.9", 8, kMain, true}, KeyCase{"999999", 8, kMain, true},
        KeyCase{"50000", '7', kMain, false},
        // Only the first 12 characters are judged.
        KeyCase{"99999.990000", '9', kMain, true}, KeyCase{"99999.99000", '9', kMain, false},
        KeyCase{"99999.9900001", '5', kMain, true}, KeyCase{"00000000000.", '.', kMain, true},
        KeyCase{"9999.9", '9', kSettings, true}, KeyCase{"1000", '0', kSettings, false},
        KeyCase{"9999.99", '1', kSettings, false},
        // A "." cut off at the 12th character brings no "0" with it: what is
        // left, "00000000001e", ends early and is no number, while a second
        // point cut off leaves "0000000000.5", which is. A digit cut off does
        // not complete the exponent either; below the cut the "0" after the
        // "." is judged, and "1e.0" is no number.
        KeyCase{"00000000001e", '.', kMain, false}, KeyCase{"0000000000.5", '.', kMain, true},
        KeyCase{"00000000001e", '1', kMain, false}, KeyCase{"1e", '.', kMain, false},
        // Pasted text that is no number, or far too large, refuses further digits.
        KeyCase{"abc", '1', kMain, false}, KeyCase{"9e99999", '9', kMain, false}));

TEST(LocalisedKeyFilterTest, CommaLocaleTypesEitherPointKeyAsTheLocalesSeparator) {
  Runtime::SetBeepHandler({});
  const Runtime::Real48 limit(99999.99L);
  struct Case {
    const char* box;
    char32_t key;
    char32_t result;
  };
  for (const Case c : {Case{"12", '.', ','}, Case{"12", ',', ','}, Case{"12,5", ',', 0},
                       Case{"12,5", '.', 0}, Case{"12,5", '7', '7'}, Case{"99999,9", '9', '9'},
                       Case{"99999,99", '1', 0}, Case{"", 'a', 0}}) {
    char32_t key = c.key;
    NumericEntry::FilterLocalisedKey(c.box, key, limit, ",");
    EXPECT_EQ(key, c.result) << c.box << " + " << static_cast<char>(c.key);
  }
  char32_t comma = ',';
  NumericEntry::FilterLocalisedKey("12", comma, limit, ".");
  EXPECT_EQ(comma, U'\0') << "with a \".\" locale the comma is refused";
}

// A box's whole text, as a paste leaves it, judged as typing it would be.
struct TextCase {
  const char* text;
  long double limit;
  bool accepted;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class WholeTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    Runtime::SetBeepHandler([this](unsigned t) { beeps_.push_back(t); });
  }
  void TearDown() override { Runtime::SetBeepHandler({}); }
  std::vector<unsigned> beeps_;
};

TEST_P(WholeTextTest, AcceptsWhatTypingWouldAndNeverBeeps) {
  const TextCase& c = GetParam();
  EXPECT_EQ(NumericEntry::NumberTextAccepted(c.text, Runtime::Real48(c.limit)), c.accepted);
  EXPECT_EQ(beeps_, std::vector<unsigned>{});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WholeTextTest,
    ::testing::Values(TextCase{"12.5", kMain, true}, TextCase{"5", kMain, true},
                      TextCase{"12.", kMain, true}, TextCase{".5", kMain, true},
                      TextCase{".", kMain, true}, TextCase{"", kMain, false},
                      TextCase{"99999.99", kMain, true}, TextCase{"99999.991", kMain, false},
                      TextCase{"100000", kMain, false}, TextCase{"9999.99", kSettings, true},
                      TextCase{"10000", kSettings, false}, TextCase{"1.2.3", kMain, false},
                      // What the filter refuses as a key is refused anywhere in the text.
                      TextCase{"1e3", kMain, false}, TextCase{"1,5", kMain, false},
                      TextCase{"-5", kMain, false}, TextCase{"+5", kMain, false},
                      TextCase{" 12.5", kMain, false}, TextCase{"12.5 ", kMain, false},
                      TextCase{"x1,5abc", kMain, false}, TextCase{"1239x1,", kMain, false},
                      // Only the first 12 characters are judged, as for a key typed last;
                      // a letter past them is still no digit.
                      TextCase{"0000000000001234", kMain, true},
                      TextCase{"000000000000123a", kMain, false},
                      TextCase{"00000000001.", kMain, true}));

TEST(LocalisedTextTest, EitherPointIsTheLocalesSeparatorInTheTextHeld) {
  const Runtime::Real48 limit(99999.99L);
  struct Case {
    const char* text;
    const char* decimal;
    const char* held;  // nullptr: refused
  };
  for (const Case c :
       {Case{"1,5", ",", "1,5"}, Case{"1.5", ",", "1,5"}, Case{"12", ",", "12"},
        Case{"1,5", ".", nullptr}, Case{"1.5", ".", "1.5"}, Case{"1,5,0", ",", nullptr},
        Case{"1.5,0", ",", nullptr}, Case{"99999,99", ",", "99999,99"},
        Case{"99999,991", ",", nullptr}, Case{"1e3", ",", nullptr}, Case{"", ",", nullptr},
        // A separator of more than one byte (a narrow no-break space).
        Case{"1\u202f5", "\u202f", "1\u202f5"}, Case{"1.5", "\u202f", "1\u202f5"}}) {
    const std::optional<std::string> held =
        NumericEntry::LocalisedTextAccepted(c.text, limit, c.decimal);
    if (c.held == nullptr) {
      EXPECT_EQ(held, std::nullopt) << c.text << " under \"" << c.decimal << '"';
    } else {
      EXPECT_EQ(held, std::optional<std::string>(c.held))
          << c.text << " under \"" << c.decimal << '"';
    }
  }
}

}  // namespace
