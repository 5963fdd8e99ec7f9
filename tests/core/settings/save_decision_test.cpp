// Save's decision alone: what it reads in, what it refuses and why, and the
// record it would store, without a window, a question or a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/settings/settings_editing.h"
#include "core/settings/settings_file.h"
#include "support/settings_bytes.h"

namespace {

using Runtime::Real48;
using Settings::Control;
using Settings::SaveInputs;
using Settings::SaveRefusal;
using UserMessages::InfoLine;

// The defaults as the dialog shows them ("." locale), with the lists picked.
SaveInputs DefaultsTyped() {
  SaveInputs inputs;
  // The order is tank 1, tank 2, maximum and minimum mpg, maximum and minimum cost, then the pump
  // price. The tests replace single entries by index, so it must not change.
  inputs.numbers = {"55.00", "0.00", "40.00", "20.00", "2.00", "0.50", "1.50"};
  inputs.vehicle_name = "Van";
  inputs.currency_name = "Euro";
  // These picks differ from the default record on purpose: the three 1s show up as changed bytes
  // 0, 2 and 6 in the passing save below.
  inputs.lists = {1, 1, 0, 1};
  return inputs;
}

Settings::SettingsRecord Defaults() {
  Settings::SettingsRecord record{};
  Settings::SetDefaults(record);
  return record;
}

// Each case spoils one box of inputs that otherwise pass, so the refusal can only come from that
// box. put_back is the text returned along with the refusal: "0.00" for an unreadable tank size,
// nothing in the other cases.
struct RefusalCase {
  const char* name;
  int box;  // index into numbers
  const char* text;
  const char* message;
  InfoLine line;
  Control focus;
  std::optional<std::string> put_back;
};

TEST(SaveDecisionTest, TheFirstCheckThatFailsIsTheRefusal) {
  // Being greater is not enough for the maximum mpg: 20.8 against the minimum of 20.00 is refused,
  // while the default 40.00 passes. The cost case, 0.4 against 0.50, is plainly below its minimum.
  const RefusalCase cases[] = {
      {"unreadable tank 1", 0, "abc", "Error in Fuel Tank 1 Size.", InfoLine::NumericError,
       Control::Tank1SizeBox, "0.00"},
      {"unreadable tank 2", 1, "1,5", "Error in Fuel Tank 2 Size.", InfoLine::NumericError,
       Control::Tank2SizeBox, "0.00"},
      {"unreadable pump price", 6, "x", "Error in Commercial Fuel Price.", InfoLine::NumericError,
       Control::PumpPriceBox, std::nullopt},
      {"tank 1 under 5", 0, "4.99", "Tank Size 1 must be 5.00 to 999.99", InfoLine::OutOfRange,
       Control::Tank1SizeBox, std::nullopt},
      {"tank 1 over 999.99", 0, "1000", "Tank Size 1 must be 5.00 to 999.99", InfoLine::OutOfRange,
       Control::Tank1SizeBox, std::nullopt},
      {"maximum mpg 0.8 above the minimum", 2, "20.8", "Maximum Must be Greater Than Minimum.",
       InfoLine::OutOfRange, Control::MaxMpgBox, std::nullopt},
      {"maximum cost under the minimum", 4, "0.4", "Maximum Must be Greater Than Minimum.",
       InfoLine::OutOfRange, Control::MaxCostBox, std::nullopt},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveInputs inputs = DefaultsTyped();
    inputs.numbers[static_cast<std::size_t>(c.box)] = c.text;
    // The empty last argument says no number was shown beforehand, so every box counts as typed
    // and is judged.
    const Settings::SaveDecision decision = Settings::DecideSave(inputs, Defaults(), {});
    const auto* refusal = std::get_if<SaveRefusal>(&decision);
    // get_if gives null when the decision holds a record. The assertion then leaves the whole
    // test, so the lines below never dereference null, but the remaining cases do not run either.
    ASSERT_NE(refusal, nullptr) << "stored instead of refused";
    EXPECT_EQ(std::string(refusal->message), c.message);
    EXPECT_EQ(refusal->line, c.line);
    EXPECT_EQ(refusal->focus, c.focus);
    EXPECT_EQ(refusal->put_back, c.put_back);
  }
}

TEST(SaveDecisionTest, APassingSaveIsTheCurrentRecordWithWhatWasReadInIt) {
  SaveInputs inputs = DefaultsTyped();
  inputs.numbers[0] = "60";  // TankSize1 60 = 1.111b x 2^5: 86 00 00 00 00 70
  Settings::SettingsRecord current = Defaults();
  const Settings::SaveDecision decision = Settings::DecideSave(inputs, current, {});
  const auto* record = std::get_if<Settings::SettingsRecord>(&decision);
  ASSERT_NE(record, nullptr);
  // Starting from the current record's bytes makes every byte not listed below a check too: it
  // must come through the save unchanged.
  std::vector<std::uint8_t> expected = TestingSupport::BytesOf(current);
  expected[0] = 1;  // kilometres
  expected[2] = 1;  // fuel 1's cost per litre
  expected[6] = 1;  // US gallons
  // Byte 19 is the top byte of TankSize1. The default 55 is 1.10111b x 2^5, giving 5C here; 60 has
  // the same exponent and zeros between, so only this byte changes.
  expected[19] = 0x70;
  expected[50] = 3;  // "Van" over "Mazda Bongo": the bytes behind the length stay
  expected[51] = 'V';
  expected[52] = 'a';
  expected[53] = 'n';
  // The length byte drops from 11 to 4 and "Euro" replaces "UK S"; "terling" stays behind it in
  // the record.
  expected[63] = 4;  // "Euro" over "UK Sterling"
  expected[64] = 'E';
  expected[65] = 'u';
  expected[66] = 'r';
  expected[67] = 'o';
  EXPECT_EQ(TestingSupport::BytesOf(*record), expected);
}

TEST(SaveDecisionTest, AnUntouchedValueIsNotJudgedAndKeepsItsBytes) {
  // Tank 1 of 2000 from the file: out of range, but nobody typed it.
  Settings::SettingsRecord current = Defaults();
  current.TankSize1 = Real48(2000.0L);
  Settings::ShownNumbers shown;
  // shown is indexed by Control, and the entry pairs the displayed text with the value behind it.
  // The box below holds exactly this text, which is what marks it as untouched.
  shown[static_cast<std::size_t>(Control::Tank1SizeBox)] =
      Settings::ShownNumber{"2,000.00", Real48(2000.0L)};
  SaveInputs inputs = DefaultsTyped();
  inputs.numbers[0] = "2,000.00";
  const Settings::SaveDecision decision = Settings::DecideSave(inputs, current, shown);
  const auto* record = std::get_if<Settings::SettingsRecord>(&decision);
  ASSERT_NE(record, nullptr) << "an untouched value was refused";
  // 2000 is 1.111101b x 2^10, so byte 19 is 7A; the default 55 would have left 5C.
  EXPECT_EQ(TestingSupport::BytesOf(*record).at(19), TestingSupport::BytesOf(current).at(19));
  EXPECT_EQ(static_cast<Runtime::Extended>(record->TankSize1), 2000.0L);

  // Typed, the same text is judged.
  const Settings::SaveDecision typed = Settings::DecideSave(inputs, current, {});
  // Only the last argument differs from the call above, so the missing shown entry alone turns the
  // save into a refusal. Which refusal it is stays unchecked.
  EXPECT_TRUE(std::holds_alternative<SaveRefusal>(typed));
}

}  // namespace
