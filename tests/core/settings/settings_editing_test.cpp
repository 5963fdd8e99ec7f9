// The settings dialog's logic through a fake window: what it shows, what
// Save checks, reads, stores and writes, and the flag that decides whether
// closing saves.
#include "core/settings/settings_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/program_files.h"
#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_messages.h"
#include "core/text/errors.h"
#include "core/text/format_settings.h"
#include "support/failing_file_system.h"
#include "support/fake_settings_window.h"
#include "support/message_recorder.h"
#include "support/pass_through_file_system.h"
#include "support/settings_bytes.h"
#include "support/temp_folder.h"

namespace {

// The store's outcome after it was shown as the program shows it.
Settings::FileOutcome ShownOutcome(const Settings::FileOutcome& outcome,
                                   UserMessages::Messages& messages) {
  // Showing and returning in one call lets a test check both the messages the recorder collected
  // and the outcome's step and error code from a single Read or Write, without running the file
  // operation twice.
  Settings::ShowFileOutcome(outcome, messages);
  return outcome;
}

using Runtime::Real48;
using Settings::Control;
using TestingSupport::BytesOf;
using TestingSupport::FailingFileSystem;
using TestingSupport::FakeSettingsView;
using TestingSupport::FileStep;
using TestingSupport::kSettingsFile;
using TestingSupport::MessageRecorder;
using TestingSupport::ReadBytes;
using TestingSupport::RecordInFile;
using TestingSupport::ShownMessage;
using TestingSupport::TempFolder;
using TestingSupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The braces zero the record before SetDefaults fills it, so the byte comparisons made through
// BytesOf never depend on leftover memory.
Settings::SettingsRecord Defaults() {
  Settings::SettingsRecord record{};
  Settings::SetDefaults(record);
  return record;
}

// Real48 is widened to long double so that values compare and print as numbers. Comparisons are
// exact, so a test either expects a value binary holds exactly, such as 45, or passes the expected
// value through Real48 as well, as with 1.459, to get the same rounding on both sides.
long double Value(Real48 r) {
  return static_cast<long double>(r);
}

// Both separators are strings, not single characters, because the no-break space used as a
// thousands separator takes two bytes in UTF-8.
Runtime::LocaleFormat Locale(const char* decimal, const char* thousand) {
  Runtime::LocaleFormat fs;
  fs.DecimalSeparator = decimal;
  fs.ThousandSeparator = thousand;
  return fs;
}

// The defaults' 80 bytes as the file holds them, written out field by field
// (offsets in settings_record.h).
Bytes DefaultFile() {
  // clang-format off
  return {0, 0, 0, 0, 0, 0, 0, 0,                                      // the four lists: item 0
          0x81, 0, 0, 0, 0, 0x40,                                      // pump price 1.5
          0x86, 0, 0, 0, 0, 0x5C,                                      // tank 1: 55
          0, 0, 0, 0, 0, 0,                                            // tank 2: 0
          0x85, 0, 0, 0, 0, 0x20,                                      // min MPG 20
          0x86, 0, 0, 0, 0, 0x20,                                      // max MPG 40
          0x80, 0, 0, 0, 0, 0,                                         // min cost 0.5
          0x82, 0, 0, 0, 0, 0,                                         // max cost 2
          11, 'M', 'a', 'z', 'd', 'a', ' ', 'B', 'o', 'n', 'g', 'o', 0,  // vehicle
          11, 'U', 'K', ' ', 'S', 't', 'e', 'r', 'l', 'i', 'n', 'g', 0,  // currency
          0, 0, 0, 0};                                                 // reserved
  // clang-format on
}

// The fake window with the dialog's number boxes, which hold at most 8
// characters (a line edit's maxLength of 8, in UTF-16 units: one for each
// character of these texts) and cut off the rest of a longer text they are
// given. Every other control holds what it is given.
class BoxesOfEight final : public Settings::SettingsView {
 public:
  // The wrapper keeps only a reference: the window must outlive it, and what is written here can
  // be read back from the window directly. That is how tests see the cut text.
  explicit BoxesOfEight(FakeSettingsView& window) : window_(window) {}

  // Reading goes straight through, so an editor that reads a box gets the text as it was cut by
  // SetText, or as a test put it into the window.
  std::string Text(Control c) const override { return window_.Text(c); }
  void SetText(Control c, std::string_view text) override {
    // The comparison relies on the order of Control: PumpPriceBox and the enumerators before it
    // are cut, the ones after it are passed on whole. A control inserted before PumpPriceBox would
    // be cut too. For example "12,318.10" has nine characters and arrives as "12,318.1".
    window_.SetText(c, c <= Control::PumpPriceBox ? FirstCharacters(text, 8) : text);
  }
  int ItemIndex(Control c) const override { return window_.ItemIndex(c); }
  void SetItemIndex(Control c, int index) override { window_.SetItemIndex(c, index); }
  void SetFocus(Control c) override { window_.SetFocus(c); }

 private:
  static std::string_view FirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < utf8.size(); ++n) {
      // Each pass takes one lead byte and then the continuation bytes after it, those of the form
      // 10xxxxxx. The cast to unsigned char keeps the mask test independent of whether char is
      // signed.
      do {
        ++end;
      } while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80);
    }
    // The loop stops at the end of the text, so end is at most utf8.size(); a text with fewer
    // characters than asked for comes back whole and an empty one stays empty.
    return utf8.substr(0, end);
  }

  FakeSettingsView& window_;
};

// The dialog over a store holding the defaults, in an empty folder of its own.
class SettingsEditingTest : public ::testing::Test {
 protected:
  // The format settings belong to the whole process, not to the fixture, so each test starts from
  // the default ones and TearDown puts them back for whatever runs next in the same process.
  void SetUp() override {
    Runtime::FormatSettings() = {};
    store_.Record() = Defaults();
  }
  void TearDown() override { Runtime::FormatSettings() = {}; }

  // The dialog shown from `record`, whose bytes are also the settings file;
  // its number boxes cut what they are given as the dialog's do.
  void ShowFrom(const Settings::SettingsRecord& record) {
    // The order matters: PrepareToShow fills the boxes from the store's record and clears the
    // changed flag, so the record has to be in place first. The file gets the same bytes so that a
    // test can tell afterwards whether a save touched it.
    store_.Record() = record;
    WriteBytes(kSettingsFile, BytesOf(record));
    editor_.PrepareToShow(boxes_);
  }

  // Save with the question answered `answer`; whether the settings reached the file.
  bool Save(const char* answer = "Yes") {
    // The answer is only queued here and is used up when a question is asked. If a check refuses
    // the input first, it stays in the queue, which is why tests that save repeatedly in a loop
    // clear the answers between rounds. An empty answer stands for a question closed without its
    // buttons.
    recorder_.answers.push_back(answer);
    return editor_.SaveClicked(boxes_);
  }

  // Notices and questions are recorded in one list in the order they were shown, so comparing
  // these lines checks the order as well as the texts.
  std::vector<std::string> FirstLines() const {
    std::vector<std::string> lines;
    for (const ShownMessage& m : recorder_.shown) lines.push_back(m.line1);
    return lines;
  }

  // Members are constructed in the order they are declared: editor_ takes store_ and
  // recorder_.messages, and boxes_ takes window_, so each has to stand after what it refers to.
  TempFolder folder_;
  MessageRecorder recorder_;
  Settings::SettingsStore store_;
  Settings::SettingsEditor editor_{store_, recorder_.messages};
  FakeSettingsView window_;
  BoxesOfEight boxes_{window_};
};

TEST_F(SettingsEditingTest, FormShowFillsEveryControlFromTheDefaults) {
  // The flag is set beforehand so that the check below proves that showing the dialog clears it; a
  // flag that was never set would pass without proving anything.
  editor_.ListChanged();
  ShowFrom(Defaults());
  const std::map<Control, std::string> expected = {
      {Control::Tank1SizeBox, "55.00"},
      {Control::Tank2SizeBox, "0.00"},
      {Control::MinMpgBox, "20.00"},
      {Control::MaxMpgBox, "40.00"},
      {Control::MinCostBox, "0.50"},
      {Control::MaxCostBox, "2.00"},
      {Control::PumpPriceBox, "1.50"},
      {Control::VehicleNameBox, "Mazda Bongo"},
      {Control::CurrencyBox, "UK Sterling"},
      {Control::SettingsPathPanel, ProgramFiles::SettingsFilePath()},
  };
  // The whole map is compared, so a text written to a control that is not listed fails the test
  // just as a missing one does.
  EXPECT_EQ(window_.texts, expected);
  for (Control list : {Control::DistanceUnitList, Control::Fuel1CostModeList,
                       Control::Fuel2CostModeList, Control::GallonKindList}) {
    EXPECT_EQ(window_.ItemIndex(list), 0);
  }
  EXPECT_FALSE(editor_.Changed());
  EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(SettingsEditingTest, FormShowWritesTheLocalesSeparators) {
  // 1234.5 needs a thousands separator and 999.99 does not, so together with 0.5 the three boxes
  // show the grouping, its absence and the decimal separator under each locale.
  Settings::SettingsRecord record = Defaults();
  record.MaxMpg = Real48(1234.5L);
  record.TankSize1 = Real48(999.99L);
  struct Case {
    Runtime::LocaleFormat fs;
    const char* tank1;
    const char* max_mpg;
    const char* min_cost;
  };
  for (const Case& c : {Case{Locale(".", ","), "999.99", "1,234.50", "0.50"},
                        Case{Locale(",", "."), "999,99", "1.234,50", "0,50"},
                        Case{Locale(",", "\u00A0"), "999,99", "1\u00A0234,50", "0,50"}}) {
    // The format has to be set before ShowFrom, because the texts are made while the dialog is
    // being prepared and do not change when the settings change later.
    Runtime::FormatSettings() = c.fs;
    ShowFrom(record);
    EXPECT_EQ(window_.Text(Control::Tank1SizeBox), c.tank1);
    EXPECT_EQ(window_.Text(Control::MaxMpgBox), c.max_mpg);
    EXPECT_EQ(window_.Text(Control::MinCostBox), c.min_cost);
  }
}

TEST_F(SettingsEditingTest, ListFieldsOutsideTheListsSelectNothing) {
  // One value is inside its list (1), one lies just past the end (2) and one is the largest a
  // 16-bit field holds (65535). The last two must give -1, no selection, rather than a wrong item;
  // the untouched Cost2Mode still selects item 0.
  Settings::SettingsRecord record = Defaults();
  record.DistanceUnit = 1;
  record.Cost1Mode = 2;
  record.GallonKind = 65535;
  ShowFrom(record);
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel1CostModeList), -1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 0);
  EXPECT_EQ(window_.ItemIndex(Control::GallonKindList), -1);
}

TEST_F(SettingsEditingTest, PanelAndHelpPathsAreInTheCurrentFolder) {
  // The expected folder is asked from the system instead of being taken from folder_.path(), so
  // the comparison also holds where the temporary folder is reached through a link.
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(ProgramFiles::SettingsFilePath(), folder + "/TovyV300.cfg");
  EXPECT_EQ(ProgramFiles::HelpFilePath(), folder + "/Tovyhelp.chm");
  EXPECT_TRUE(std::filesystem::path(ProgramFiles::HelpFilePath()).is_absolute());

  // At the root the panel joins with one more separator, as it always does;
  // the help path stays a plain absolute path.
  std::filesystem::current_path("/");
  EXPECT_EQ(ProgramFiles::SettingsFilePath(), "//TovyV300.cfg");
  EXPECT_EQ(ProgramFiles::HelpFilePath(), "/Tovyhelp.chm");
  // The current folder is shared by the whole process, so it is set back before the fixture and
  // later tests use relative names again.
  std::filesystem::current_path(folder_.path());
}

// The folder the program runs in is removed while it runs: the location says
// so rather than "/TovyV300.cfg", and there is no help path to look at.
TEST_F(SettingsEditingTest, LocationSaysTheFolderWasRemoved) {
  const std::filesystem::path gone = folder_.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  // Linux lets a process remove the folder it is running in. The process stays in it, but the
  // folder no longer has a path, which is the state the calls below have to cope with.
  std::filesystem::remove(gone);
  editor_.PrepareToShow(window_);
  // Both paths are fetched while the folder is gone and judged only after the return to the
  // fixture's folder, since they are worked out from the current folder at the time of the call.
  const std::string config_path = ProgramFiles::SettingsFilePath();
  const std::string help_path = ProgramFiles::HelpFilePath();
  std::filesystem::current_path(folder_.path());

  EXPECT_EQ(window_.Text(Control::SettingsPathPanel), "(the program's folder was removed)");
  EXPECT_EQ(config_path, "(the program's folder was removed)");
  EXPECT_EQ(help_path, "");
}

// --- Reading what the dialog shows -------------------------------------------

struct PlainCase {
  const char* decimal;
  const char* thousand;
  const char* text;
  const char* plain;  // nullptr: refused
};
// GoogleTest finds this overload by the argument's type and uses it to describe the parameter.
// Without it a failing case would be listed as the raw bytes of the struct, which are mostly
// pointers.
void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class PlainNumberTextTest : public ::testing::TestWithParam<PlainCase> {};

// PlainNumberText only rewrites the text: grouping goes and the locale's decimal separator becomes
// a point. It does not decide whether the result is a number, so "abc" comes back as it is and
// "1,2,3" under a decimal comma becomes "1.2,3", for the number reader to turn down.
TEST_P(PlainNumberTextTest, RemovesGroupingAndTakesTheLocalesPoint) {
  const PlainCase& c = GetParam();
  const std::optional<std::string> plain =
      Settings::PlainNumberText(c.text, Locale(c.decimal, c.thousand));
  if (c.plain == nullptr) {
    // The message after the arrows is evaluated only when the expectation fails, that is when
    // plain has a value, so the dereference never meets an empty optional.
    EXPECT_FALSE(plain.has_value()) << *plain;
  } else {
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, c.plain);
  }
}

// Two cases traced: "1.234,50" with "," as decimal and "." as thousands loses the point, as three
// digits follow it, and its comma becomes a point, giving "1234.50". "1.5" in the same locale is
// refused, because a single digit after the point is no group; with a blank as thousands separator
// the same text passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainNumberTextTest,
    ::testing::Values(
        PlainCase{".", ",", "55.00", "55.00"}, PlainCase{".", ",", "1,234.50", "1234.50"},
        PlainCase{".", ",", "1,234,567.5", "1234567.5"}, PlainCase{".", ",", "-1,000", "-1000"},
        PlainCase{".", ",", "  1,000.", "  1000."}, PlainCase{".", ",", "1.23457E6", "1.23457E6"},
        PlainCase{".", ",", "", ""}, PlainCase{".", ",", "abc", "abc"},
        // Grouping anywhere but where the dialog writes it is refused.
        PlainCase{".", ",", "1,5", nullptr}, PlainCase{".", ",", "1234,567", nullptr},
        PlainCase{".", ",", ",123", nullptr}, PlainCase{".", ",", "1,234.5,0", nullptr},
        PlainCase{".", ",", "1,,234", nullptr}, PlainCase{".", ",", "1,234,", nullptr},
        // Every digit counts in a group, 9 too; a later group has exactly
        // three; a pasted "+" is a sign like "-"; an exponent is no group.
        PlainCase{".", ",", "1,239.50", "1239.50"}, PlainCase{".", ",", "9,999.99", "9999.99"},
        PlainCase{".", ",", "1,2345.50", nullptr}, PlainCase{".", ",", "+1,000", "+1000"},
        PlainCase{".", ",", "1,2e3", nullptr}, PlainCase{",", ".", "1.2e3", nullptr},
        PlainCase{",", ".", "55,00", "55.00"}, PlainCase{",", ".", "1.234,50", "1234.50"},
        PlainCase{",", ".", "1,5", "1.5"}, PlainCase{",", ".", "1.5", nullptr},
        PlainCase{",", ".", "0.00", nullptr}, PlainCase{",", ".", "1,2,3", "1.2,3"},
        PlainCase{",", "\u00A0", "1\u00A0234,5", "1234.5"}, PlainCase{",", "", "1234,5", "1234.5"},
        PlainCase{",", " ", "1.5", "1.5"}));

// --- Save without an edit keeps the record byte for byte ---------------------

struct RoundTripCase {
  const char* name;
  Runtime::LocaleFormat fs;
  // The cases below fill these by position, and each maximum stands before its minimum, unlike the
  // minimum-first order of the file's bytes.
  long double tank1, tank2, max_mpg, min_mpg, max_cost, min_cost, pump;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveRoundTripTest : public SettingsEditingTest,
                          public ::testing::WithParamInterface<RoundTripCase> {};

// What is tested is that an unedited value is not read back from its rounded text. A tank 2 of 1/3
// is shown with two decimals, and reading that text would store 0.33 instead; the bytes must be
// those of 1/3.
TEST_P(SaveRoundTripTest, SaveWithoutAnEditStoresTheSameRecord) {
  const RoundTripCase& c = GetParam();
  Runtime::FormatSettings() = c.fs;
  Settings::SettingsRecord record = Defaults();
  record.TankSize1 = Real48(c.tank1);
  record.TankSize2 = Real48(c.tank2);
  record.MaxMpg = Real48(c.max_mpg);
  record.MinMpg = Real48(c.min_mpg);
  record.MaxCost = Real48(c.max_cost);
  record.MinCost = Real48(c.min_cost);
  record.PumpPrice = Real48(c.pump);
  // Nonzero bytes in the reserved field show whether a save carries them over; zeros would look
  // the same as a record built afresh.
  record.Reserved = {9, 8, 7, 6};
  record.DistanceUnit = 1;
  record.GallonKind = 1;
  ShowFrom(record);
  WriteBytes(kSettingsFile, {1, 2, 3});  // so that the rewrite is seen

  Save();

  EXPECT_EQ(FirstLines(), std::vector<std::string>{"Do you want to Save changes ?."});
  EXPECT_EQ(ReadBytes(kSettingsFile), BytesOf(record));
  EXPECT_EQ(BytesOf(store_.Record()), BytesOf(record));
}

// The thousands cases stay below 10,000, so with two decimals and one separator their texts are at
// most eight characters, as in "9,999.99", and none is cut by the boxes. The names become part of
// the test names, so they must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveRoundTripTest,
    ::testing::Values(RoundTripCase{"Defaults", Locale(".", ","), 55, 0, 40, 20, 2, 0.5, 1.5},
                      RoundTripCase{"DefaultsUnderComma", Locale(",", "."), 55, 0, 40, 20, 2, 0.5,
                                    1.5},
                      RoundTripCase{"ThousandsUnderPoint", Locale(".", ","), 999.99L, 1234.5L,
                                    9999.99L, 1000, 4321.25L, 1000.5L, 2500},
                      RoundTripCase{"ThousandsUnderComma", Locale(",", "."), 999.99L, 1234.5L,
                                    9999.99L, 1000, 4321.25L, 1000.5L, 2500},
                      RoundTripCase{"ThousandsUnderBlank", Locale(",", "\u00A0"), 999.99L, 1234.5L,
                                    9999.99L, 1000, 4321.25L, 1000.5L, 2500},
                      // Values two decimals cannot show, and values shown in scientific form.
                      RoundTripCase{"MoreDecimalsThanShown", Locale(",", "."), 55.123456L, 1.0L / 3,
                                    40.005L, 20.004L, 2.0049L, 0.001L, 1.23456789L},
                      RoundTripCase{"ScientificForm", Locale(".", ","), 500, 1234567.89L, 1e9L,
                                    1e7L, 3e6L, 1, 1e-5L}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Values nobody touched are saved as the file held them ---------------------

struct UntouchedCase {
  const char* name;
  std::size_t offset;  // where `bytes` stand in the file
  Bytes bytes;         // one field or two, as the file holds them
  Control box;         // the box the first of them fills
  const char* held;    // what that box holds of it
};
void PrintTo(const UntouchedCase& c, std::ostream* os) {
  *os << c.name;
}

// Deriving from the fixture and from WithParamInterface gives the parameterised test the same
// store, editor and boxes as the plain tests.
class UntouchedValueTest : public SettingsEditingTest,
                           public ::testing::WithParamInterface<UntouchedCase> {};

// A file with a value its box cannot show whole, or one the checks would
// refuse if it were typed; the vehicle name changed and saved. The value's
// bytes go back to the file as they came, unrefused.
TEST_P(UntouchedValueTest, IsSavedAsItsBytesWithAnotherChange) {
  const UntouchedCase& c = GetParam();
  // The file is put together as bytes instead of through a record, so that the test does not
  // depend on Real48's own conversion to produce the value it wants to see preserved.
  Bytes file = DefaultFile();
  std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(c.offset));
  WriteBytes(kSettingsFile, file);
  // The bytes go through the store's own Read, as they do when the program starts, and not through
  // ShowFrom. If reading failed, the rest would only be testing the defaults, hence the assertion.
  ASSERT_TRUE(ShownOutcome(store_.Read(), recorder_.messages).Succeeded());
  editor_.PrepareToShow(boxes_);
  // Confirms the starting point of the case: the box really holds a shortened or out-of-range
  // text, so that reading the number from it would store another value or be refused.
  ASSERT_EQ(window_.Text(c.box), c.held);
  // Writing into the fake window's map stands for the user typing. It goes past the cutting in
  // boxes_ and does not tell the editor about a change.
  window_.texts[Control::VehicleNameBox] = "Van";

  EXPECT_TRUE(Save());

  EXPECT_EQ(FirstLines(), std::vector<std::string>{"Do you want to Save changes ?."});
  Bytes expected = file;
  const Bytes van = {3, 'V', 'a', 'n'};  // the bytes behind the new length as they were
  // Offset 50 is the length byte of the vehicle name: 8 bytes for the four lists and seven numbers
  // of 6 bytes come before it. Only four bytes change, the length 3 and the letters, so the rest
  // of "Mazda Bongo" is expected to remain after "Van".
  std::copy(van.begin(), van.end(), expected.begin() + 50);
  EXPECT_EQ(ReadBytes(kSettingsFile), expected);
}

// In the 6-byte form the first byte less 129 is the power of two and the other five hold the
// fraction, low byte first, with the sign in the top bit of the last. For tank 1, 0x8A is 138,
// giving 2^9, and 0x7A is 122/128 = 0.953125, so the value is 1.953125 * 512 = 1000. The pair
// cases put two neighbouring fields in one run of 12 bytes, the minimum first.
INSTANTIATE_TEST_SUITE_P(
    Values, UntouchedValueTest,
    ::testing::Values(
        // (1 + 0x4078563412 / 2^39) * 2^13 = 12318.084..., shown "12,318.10"
        UntouchedCase{"PumpPriceWiderThanItsBox",
                      8,
                      {0x8E, 0x12, 0x34, 0x56, 0x78, 0x40},
                      Control::PumpPriceBox,
                      "12,318.1"},
        // (1 + 0x71F0DEBC9A / 2^39) * 2^16 = 123873.74..., shown "123,874.00"
        UntouchedCase{"MaxMpgWiderThanItsBox",
                      32,
                      {0x91, 0x9A, 0xBC, 0xDE, 0xF0, 0x71},
                      Control::MaxMpgBox,
                      "123,874."},
        // The largest 6-byte real, (2 - 2^-39) * 2^126, shown "1.70141E38"
        UntouchedCase{"MaxMpgLargest",
                      32,
                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                      Control::MaxMpgBox,
                      "1.70141E"},
        // 1000 = 1.953125 * 2^9, above what a typed tank 1 may be
        UntouchedCase{
            "Tank1OutOfRange", 14, {0x8A, 0, 0, 0, 0, 0x7A}, Control::Tank1SizeBox, "1,000.00"},
        // Min MPG 40, max MPG 20
        UntouchedCase{"MpgPairReversed",
                      26,
                      {0x86, 0, 0, 0, 0, 0x20, 0x85, 0, 0, 0, 0, 0x20},
                      Control::MinMpgBox,
                      "40.00"},
        // Min cost 2, max cost 0.5
        UntouchedCase{"CostPairReversed",
                      38,
                      {0x82, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0},
                      Control::MinCostBox,
                      "2.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsEditingTest, EditedBoxesAreReadInTheDisplayFormat) {
  struct Case {
    Runtime::LocaleFormat fs;
    const char* typed;
    long double value;
  };
  // The same digits mean different numbers in different locales: "2,000" with a thousands comma
  // and "2.000" with a thousands point are both two thousand. The values all stay well above the
  // default minimum of 20, so the check on the pair does not stop the save.
  for (const Case& c :
       {Case{Locale(".", ","), "45.5", 45.5L}, Case{Locale(".", ","), "1,234.5", 1234.5L},
        Case{Locale(".", ","), "2,000", 2000}, Case{Locale(".", ","), "1,239.50", 1239.5L},
        Case{Locale(".", ","), "+1,000", 1000}, Case{Locale(",", "."), "45,5", 45.5L},
        Case{Locale(",", "."), "1.234,5", 1234.5L}, Case{Locale(",", "."), "2.000", 2000},
        Case{Locale(",", "\u00A0"), "1\u00A0234,5", 1234.5L}}) {
    SCOPED_TRACE(c.typed);
    Runtime::FormatSettings() = c.fs;
    ShowFrom(Defaults());
    window_.texts[Control::MaxMpgBox] = c.typed;
    Save();
    // The expected number is rounded through Real48 as the stored one is. The file is checked next
    // to the record because the two are separate results of a save.
    EXPECT_EQ(Value(store_.Record().MaxMpg), Value(Real48(c.value)));
    EXPECT_EQ(Value(RecordInFile().MaxMpg), Value(Real48(c.value)));
  }
}

TEST_F(SettingsEditingTest, ABoxStillShowingFormShowsTextKeepsTheValueItCameFrom) {
  Settings::SettingsRecord record = Defaults();
  // 40.004 is shown as "40.00", so the value read from the text (40) and the value the text came
  // from (40.004) differ, and the test can tell which one was stored.
  record.MaxMpg = Real48(40.004L);
  ShowFrom(record);
  ASSERT_EQ(window_.Text(Control::MaxMpgBox), "40.00");
  window_.texts[Control::MaxMpgBox] = "45";
  Save();
  EXPECT_EQ(Value(store_.Record().MaxMpg), 45.0L);
  // Typed back to what PrepareToShow wrote: the value it was written from.
  window_.texts[Control::MaxMpgBox] = "40.00";
  // The store holds 45 by now, so 40.004 can only come from what the editor remembered when the
  // dialog was shown. A save does not replace that pairing of text and value.
  Save();
  EXPECT_EQ(Value(store_.Record().MaxMpg), Value(Real48(40.004L)));
}

TEST_F(SettingsEditingTest, TextGroupedWronglyIsAnErrorNotAnotherNumber) {
  // If the separators were simply dropped, these texts would be read as 15, 12345.5 and 12000,
  // numbers the user did not type. A refusal is the only acceptable result.
  for (const char* text : {"1,5", "1,2345.50", "1,2e3"}) {
    SCOPED_TRACE(text);
    recorder_.shown.clear();
    // A refused save leaves its queued "Yes" behind, so the queue is emptied before the next
    // round.
    recorder_.answers.clear();
    ShowFrom(Defaults());
    window_.texts[Control::MaxMpgBox] = text;
    Save();
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_EQ(recorder_.shown[0],
              (ShownMessage{" Information.", "Error in Maximum MPG.", "Numeric Error.", false}));
    EXPECT_EQ(window_.focus, Control::MaxMpgBox);
    // The wrong text stays in the box for the user to correct.
    EXPECT_EQ(window_.Text(Control::MaxMpgBox), text);
    EXPECT_EQ(BytesOf(store_.Record()), BytesOf(Defaults()));
  }
}

// --- Save's steps -------------------------------------------------------------

TEST_F(SettingsEditingTest, AllBoxesEmptiedGetTheirDefaultTextsAndSaveThem) {
  for (const auto& [locale, pump] :
       {std::pair{Locale(".", ","), "1.5"}, std::pair{Locale(",", "."), "1,5"}}) {
    SCOPED_TRACE(pump);
    Runtime::FormatSettings() = locale;
    ShowFrom(Defaults());
    // The loop runs over the entries that showing the dialog has just created, so it empties every
    // text control filled there. The path panel is left out because it only displays and is not
    // read by a save.
    for (auto& [control, text] : window_.texts) {
      if (control != Control::SettingsPathPanel) text.clear();
    }
    Save();

    // These are the texts put into emptied boxes, and they are not the values SetDefaults gives:
    // tank 1 becomes 5 and not 55, maximum MPG 100 and not 40. They are also written in short
    // form, "5" and not "5.00", while the pump price follows the locale's decimal separator.
    const std::map<Control, std::string> boxes = {
        {Control::PumpPriceBox, pump}, {Control::Tank1SizeBox, "5"},   {Control::Tank2SizeBox, "0"},
        {Control::MaxMpgBox, "100"},   {Control::MinMpgBox, "1"},      {Control::MaxCostBox, "100"},
        {Control::MinCostBox, "1"},    {Control::VehicleNameBox, "?"}, {Control::CurrencyBox, ""}};
    for (const auto& [control, text] : boxes) EXPECT_EQ(window_.Text(control), text);
    EXPECT_EQ(FirstLines(), std::vector<std::string>{"Do you want to Save changes ?."});
    const Settings::SettingsRecord saved = RecordInFile();
    // The replacement texts pass the checks themselves: 5 is the lowest tank 1 allowed, and both
    // pairs are 1 and 100. So the save goes on to its question instead of stopping at a refusal.
    EXPECT_EQ(Value(saved.TankSize1), 5.0L);
    EXPECT_EQ(Value(saved.TankSize2), 0.0L);
    EXPECT_EQ(Value(saved.MinMpg), 1.0L);
    EXPECT_EQ(Value(saved.MaxMpg), 100.0L);
    EXPECT_EQ(Value(saved.MinCost), 1.0L);
    EXPECT_EQ(Value(saved.MaxCost), 100.0L);
    EXPECT_EQ(Value(saved.PumpPrice), 1.5L);
    EXPECT_EQ(saved.VehicleName.Text(), "?");
    EXPECT_EQ(saved.CurrencyName.Text(), "");
    EXPECT_EQ(BytesOf(saved), BytesOf(store_.Record()));
    recorder_.shown.clear();
  }
}

struct RefusalCase {
  const char* name;
  Control box;
  const char* text;
  const char* line1;
  const char* line2;
  // The box that gets the focus is not always the one that was typed in: when a pair is too close,
  // the maximum's box gets it even if the minimum was changed.
  Control focus;
  const char* text_after;  // nullptr: unchanged
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveRefusalTest : public SettingsEditingTest,
                        public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveRefusalTest, ShowsTheMessageFocusesTheBoxAndStoresNothing) {
  const RefusalCase& c = GetParam();
  ShowFrom(Defaults());
  const Bytes file_before = ReadBytes(kSettingsFile);
  window_.texts[c.box] = c.text;
  // A second change, valid in itself, goes along with the wrong one. If a save stored fields as it
  // went, the name would reach the record before the refusal and the byte comparison would show
  // it.
  window_.texts[Control::VehicleNameBox] = "Changed";
  // The flag is raised so that the test can see that a refusal leaves it up; closing the dialog
  // afterwards would then still offer to save.
  editor_.ListChanged();

  Save();

  EXPECT_EQ(recorder_.shown,
            std::vector<ShownMessage>({{" Information.", c.line1, c.line2, false}}));
  EXPECT_EQ(window_.focus, c.focus);
  EXPECT_EQ(window_.Text(c.box), c.text_after != nullptr ? c.text_after : c.text);
  EXPECT_EQ(BytesOf(store_.Record()), BytesOf(Defaults()));
  EXPECT_EQ(ReadBytes(kSettingsFile), file_before);
  EXPECT_TRUE(editor_.Changed());
  // The "Yes" queued by Save is still there, which shows that the checks come before the question.
  EXPECT_EQ(recorder_.answers.size(), 1u) << "no question may be asked";
}

constexpr const char* kNumeric = "Numeric Error.";
constexpr const char* kRange = "Tnput Data may be out of range.";

// A case changes one box and leaves the others at the defaults. So a minimum MPG of 39.5 is judged
// against 40, a gap of 0.5, and a minimum cost of 1.5 against 2. "999.991" is refused although it
// would be shown as 999.99: the check uses the number as typed, not as rounded. Only the two tank
// boxes are reset to "0.00" when their text cannot be read.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, SaveRefusalTest,
    ::testing::Values(
        RefusalCase{"Tank1Unreadable", Control::Tank1SizeBox, "5..", "Error in Fuel Tank 1 Size.",
                    kNumeric, Control::Tank1SizeBox, "0.00"},
        RefusalCase{"Tank1Below", Control::Tank1SizeBox, "4.99",
                    "Tank Size 1 must be 5.00 to 999.99", kRange, Control::Tank1SizeBox, nullptr},
        RefusalCase{"Tank1Above", Control::Tank1SizeBox, "1000",
                    "Tank Size 1 must be 5.00 to 999.99", kRange, Control::Tank1SizeBox, nullptr},
        RefusalCase{"Tank1JustAbove", Control::Tank1SizeBox, "999.991",
                    "Tank Size 1 must be 5.00 to 999.99", kRange, Control::Tank1SizeBox, nullptr},
        RefusalCase{"Tank2Unreadable", Control::Tank2SizeBox, "x", "Error in Fuel Tank 2 Size.",
                    kNumeric, Control::Tank2SizeBox, "0.00"},
        RefusalCase{"MaxMpgUnreadable", Control::MaxMpgBox, "4 0", "Error in Maximum MPG.",
                    kNumeric, Control::MaxMpgBox, nullptr},
        RefusalCase{"MinMpgUnreadable", Control::MinMpgBox, "2-0", "Error in Minimum MPG.",
                    kNumeric, Control::MinMpgBox, nullptr},
        RefusalCase{"MaxCostUnreadable", Control::MaxCostBox, "2,0", "Error in Maximum Cost.",
                    kNumeric, Control::MaxCostBox, nullptr},
        RefusalCase{"MinCostUnreadable", Control::MinCostBox, "-", "Error in Minimum Cost.",
                    kNumeric, Control::MinCostBox, nullptr},
        RefusalCase{"PumpPriceUnreadable", Control::PumpPriceBox, "1.5 ",
                    "Error in Commercial Fuel Price.", kNumeric, Control::PumpPriceBox, nullptr},
        RefusalCase{"MpgGapTooSmall", Control::MinMpgBox, "39.5",
                    "Maximum Must be Greater Than Minimum.", kRange, Control::MaxMpgBox, nullptr},
        RefusalCase{"CostGapTooSmall", Control::MinCostBox, "1.5",
                    "Maximum Must be Greater Than Minimum.", kRange, Control::MaxCostBox, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsEditingTest, OnlyTheFirstFailingCheckIsReported) {
  ShowFrom(Defaults());
  window_.texts[Control::Tank2SizeBox] = "x";
  window_.texts[Control::MaxMpgBox] = "y";
  // The box filled last here is the one reported first: the order is that of the checks, with tank
  // 1's range judged before tank 2 is even read.
  window_.texts[Control::Tank1SizeBox] = "3";
  Save();
  EXPECT_EQ(FirstLines(), std::vector<std::string>{"Tank Size 1 must be 5.00 to 999.99"});
  // With tank 1 at its lower bound the next error in line appears, while the unreadable maximum
  // MPG still stays unmentioned.
  window_.texts[Control::Tank1SizeBox] = "5";
  recorder_.shown.clear();
  Save();
  EXPECT_EQ(FirstLines(), std::vector<std::string>{"Error in Fuel Tank 2 Size."});
}

TEST_F(SettingsEditingTest, TankOneBoundsAndTheGapOfPointNineAsTyped) {
  // For the tank cases the two box fields just name tank 1 and tank 2; the tank 2 value of 0 is
  // there to fill the second place and is accepted.
  struct Case {
    Control max_box;
    Control min_box;
    const char* max;
    const char* min;
    bool passes;
  };
  // "1.9" with "1" and "3.9" with "3" are both 0.9 apart on paper, yet the first is refused and
  // the second passes. Neither 1.9 nor 3.9 has an exact binary form, so the result at the limit
  // depends on rounding. A change in the type or order of the arithmetic can flip these cases.
  for (const Case& c : {Case{Control::Tank1SizeBox, Control::Tank2SizeBox, "5", "0", true},
                        Case{Control::Tank1SizeBox, Control::Tank2SizeBox, "999.99", "0", true},
                        Case{Control::Tank1SizeBox, Control::Tank2SizeBox, "4.999", "0", false},
                        Case{Control::MaxMpgBox, Control::MinMpgBox, "1.9", "1", false},
                        Case{Control::MaxMpgBox, Control::MinMpgBox, "3.9", "3", true},
                        Case{Control::MaxMpgBox, Control::MinMpgBox, "30.5", "30", false},
                        Case{Control::MaxMpgBox, Control::MinMpgBox, "31", "30", true},
                        Case{Control::MaxCostBox, Control::MinCostBox, "1.9", "1", false},
                        Case{Control::MaxCostBox, Control::MinCostBox, "3.9", "3", true}}) {
    SCOPED_TRACE(std::string(c.min) + " to " + c.max);
    ShowFrom(Defaults());
    recorder_.shown.clear();
    recorder_.answers.clear();
    window_.texts[c.max_box] = c.max;
    window_.texts[c.min_box] = c.min;
    Save();
    ASSERT_EQ(recorder_.shown.size(), 1u);
    // A save that passes the checks shows just the question and a refused one just a notice, so
    // the kind of the single message tells which happened.
    EXPECT_EQ(recorder_.shown[0].question, c.passes) << recorder_.shown[0].line1;
  }
}

// Both pairs held reversed by the file: a number typed into either box of a
// pair is judged against the other's value as the file held it, refused
// with the message and the focus of a pair typed whole.
TEST_F(SettingsEditingTest, APairIsCheckedOnceEitherOfItsBoxesIsTyped) {
  Settings::SettingsRecord reversed = Defaults();
  reversed.MinMpg = Real48(40.0L);
  reversed.MaxMpg = Real48(20.0L);
  reversed.MinCost = Real48(2.0L);
  reversed.MaxCost = Real48(0.5L);
  struct Case {
    Control box;
    const char* typed;
    std::optional<Control> refused_at;  // nullopt: passes
  };
  // Traced against the file's values: a maximum MPG of 50 clears the held minimum of 40, and 30
  // does not; a minimum of 10 clears the held maximum of 20, and 19.5 leaves only 0.5. The pair
  // that is not typed in stays reversed throughout and must not stop the save, as the passing
  // cases show.
  for (const Case& c : {Case{Control::MaxMpgBox, "50", std::nullopt},
                        Case{Control::MaxMpgBox, "30", Control::MaxMpgBox},
                        Case{Control::MinMpgBox, "10", std::nullopt},
                        Case{Control::MinMpgBox, "19.5", Control::MaxMpgBox},
                        Case{Control::MaxCostBox, "3", std::nullopt},
                        Case{Control::MaxCostBox, "1.5", Control::MaxCostBox},
                        Case{Control::MinCostBox, "0", Control::MaxCostBox}}) {
    SCOPED_TRACE(c.typed);
    recorder_.shown.clear();
    recorder_.answers.clear();
    // The focus is moved to a box that no case expects, so a focus left over from the round before
    // cannot pass for the right one.
    window_.focus = Control::PumpPriceBox;
    ShowFrom(reversed);
    window_.texts[c.box] = c.typed;
    Save();
    ASSERT_EQ(recorder_.shown.size(), 1u);
    if (!c.refused_at) {
      EXPECT_TRUE(recorder_.shown[0].question) << recorder_.shown[0].line1;
    } else {
      EXPECT_EQ(
          recorder_.shown[0],
          (ShownMessage{" Information.", "Maximum Must be Greater Than Minimum.", kRange, false}));
      EXPECT_EQ(window_.focus, c.refused_at);
    }
  }
}

TEST_F(SettingsEditingTest, TheAnswerNoStoresNothingAndClearsTheFlag) {
  ShowFrom(Defaults());
  const Bytes file_before = ReadBytes(kSettingsFile);
  window_.texts[Control::MaxMpgBox] = "45";
  // A list and a number are both changed, so the comparison with the defaults covers both kinds of
  // field.
  window_.items[Control::DistanceUnitList] = 1;
  editor_.ListChanged();
  Save("No");
  EXPECT_EQ(recorder_.shown,
            std::vector<ShownMessage>(
                {{"Confirmation.", "Do you want to Save changes ?.", "Confirm Yes or No.", true}}));
  // "No" counts as a decision: the flag goes down although the boxes still show the edits, and
  // closing the dialog then drops them without asking again.
  EXPECT_FALSE(editor_.Changed());
  EXPECT_EQ(BytesOf(store_.Record()), BytesOf(Defaults()));
  EXPECT_EQ(ReadBytes(kSettingsFile), file_before);
  EXPECT_EQ(window_.Text(Control::MaxMpgBox), "45") << "the boxes keep the edits";

  // Closing afterwards asks nothing and saves nothing.
  recorder_.shown.clear();
  editor_.ExitClicked(window_);
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(ReadBytes(kSettingsFile), file_before);
}

TEST_F(SettingsEditingTest, AnAnswerOtherThanNoGoesOn) {
  // A question closed without its buttons answers what the last message
  // closed with.
  ShowFrom(Defaults());
  window_.texts[Control::MaxMpgBox] = "45";
  // Pins down the starting state: with no earlier answer, an unanswered question yields None. That
  // is not "No", so the 45 is stored.
  ASSERT_EQ(recorder_.messages.LastAnswer(), UserMessages::Answer::None);
  Save("");
  EXPECT_EQ(Value(store_.Record().MaxMpg), 45.0L);
  window_.texts[Control::MaxMpgBox] = "46";
  recorder_.answers.push_back("No");
  // This question has nothing to do with the save and only leaves "No" as the last answer. The
  // next save's unanswered question takes it over, so 46 is not stored and the record keeps 45.
  recorder_.messages.Ask("An earlier question.", UserMessages::QuestionLine::ConfirmYesOrNo);
  ASSERT_EQ(recorder_.messages.LastAnswer(), UserMessages::Answer::No);
  Save("");
  EXPECT_EQ(Value(store_.Record().MaxMpg), 45.0L) << "a left-over \"No\" stops the save";
}

TEST_F(SettingsEditingTest, SaveStoresListsNamesAndNumbersThenClearsTheFlag) {
  ShowFrom(Defaults());
  window_.items[Control::DistanceUnitList] = 1;
  // A list with nothing selected gives -1, which the unsigned 16-bit field holds as 65535 and the
  // file as the bytes FF FF. Read back, 65535 again selects nothing.
  window_.items[Control::Fuel1CostModeList] = -1;
  window_.items[Control::Fuel2CostModeList] = 1;
  window_.items[Control::GallonKindList] = -1;
  window_.texts[Control::Tank2SizeBox] = "60";
  window_.texts[Control::PumpPriceBox] = "1.459";
  window_.texts[Control::VehicleNameBox] = "Café Völkswagen";
  window_.texts[Control::CurrencyBox] = "Złoty €";
  editor_.ListChanged();
  EXPECT_TRUE(Save()) << "the settings reached the file";

  const Bytes file = ReadBytes(kSettingsFile);
  EXPECT_EQ(file, BytesOf(store_.Record()));
  EXPECT_EQ(store_.Record().DistanceUnit, 1);
  EXPECT_EQ(store_.Record().Cost1Mode, 65535);
  EXPECT_EQ(store_.Record().Cost2Mode, 1);
  EXPECT_EQ(store_.Record().GallonKind, 65535);
  // The four lists are two bytes each, low byte first, in the order distance unit, cost 1, cost 2,
  // gallon kind.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{1, 0, 0xFF, 0xFF, 1, 0, 0xFF, 0xFF}));
  EXPECT_EQ(Value(store_.Record().TankSize2), 60.0L);
  EXPECT_EQ(Value(store_.Record().PumpPrice), Value(Real48(1.459L)));
  // Code page 1252, cut to 12 characters; "?" for what it cannot hold.
  EXPECT_EQ(Bytes(file.begin() + 50, file.begin() + 63),
            (Bytes{12, 'C', 'a', 'f', 0xE9, ' ', 'V', 0xF6, 'l', 'k', 's', 'w', 'a'}));
  // The currency's length byte follows the 13 bytes of the vehicle name, at 50 + 13 = 63. The "ł"
  // has no place in the code page and becomes "?", while the euro sign has one, 0x80.
  EXPECT_EQ(Bytes(file.begin() + 63, file.begin() + 71),
            (Bytes{7, 'Z', '?', 'o', 't', 'y', ' ', 0x80}));
  EXPECT_FALSE(editor_.Changed());
}

TEST_F(SettingsEditingTest, ANumberTooLargeForTheRecordIsAPlatformError) {
  ShowFrom(Defaults());
  // "1e39" is a readable number, so it is not refused with the numeric error. It is beyond the
  // largest 6-byte real, about 1.7E38, and the exception comes from fitting it into that form. The
  // record must keep its old bytes when that happens.
  window_.texts[Control::PumpPriceBox] = "1e39";
  EXPECT_THROW(Save(), Runtime::EOverflow);
  EXPECT_EQ(BytesOf(store_.Record()), BytesOf(Defaults()));
}

// --- The flag and closing ------------------------------------------------------

TEST_F(SettingsEditingTest, EveryKeyIntoANumericBoxSetsTheFlag) {
  for (const char32_t key : {U'5', U'.', U'a', U'-', char32_t{8}, char32_t{13}, U' '}) {
    // A new editor for each key starts with the flag down; with a shared one the first key would
    // make all later checks pass.
    Settings::SettingsEditor editor(store_, recorder_.messages);
    ASSERT_FALSE(editor.Changed());
    char32_t typed = key;
    // The key is handed over by reference and may be changed by the filter, hence the copy. The
    // flag is expected whatever the filter does with the key, a carriage return and a letter
    // included.
    editor.KeyPressed("12.5", typed);
    EXPECT_TRUE(editor.Changed()) << static_cast<unsigned>(key);
  }
}

TEST_F(SettingsEditingTest, TheKeyFilterJudgesTheNumberTheBoxShows) {
  struct Case {
    Runtime::LocaleFormat fs;
    const char* box;
    char32_t key;
    char32_t result;
  };
  // The filter judges the text as it would be with the key added: "9999.9" and '9' give 9999.99,
  // the highest allowed, while "1000" and '0' give 10000 and the key becomes 0, meaning it is
  // swallowed. Under a decimal comma a typed '.' turns into ',', but a second ',' after "12,5" is
  // swallowed.
  for (const Case& c :
       {Case{Locale(".", ","), "9999.9", '9', '9'}, Case{Locale(".", ","), "1000", '0', 0},
        Case{Locale(".", ","), "9999.99", '1', 0}, Case{Locale(".", ","), "1,000.00", '5', '5'},
        Case{Locale(".", ","), "1,000", '0', 0}, Case{Locale(".", ","), "1,5", '5', 0},
        Case{Locale(",", "."), "12", '.', ','}, Case{Locale(",", "."), "1.000,00", '5', '5'},
        Case{Locale(",", "."), "12,5", ',', 0}}) {
    SCOPED_TRACE(c.box);
    Runtime::FormatSettings() = c.fs;
    char32_t key = c.key;
    editor_.KeyPressed(c.box, key);
    EXPECT_EQ(key, c.result);
  }
  // Five of the nine cases swallow the key, and each of these beeps once; a key that is accepted
  // or translated makes no sound.
  EXPECT_EQ(recorder_.beeps, std::vector<unsigned>(5, Runtime::kBeepDefault));
}

// A paste into a numeric box is judged whole: the number the text shows,
// grouped as the dialog writes it or not, within 9999.99. A grouped text is
// kept as it stands; a point in any other becomes the locale's separator.
TEST_F(SettingsEditingTest, APastedTextIsJudgedAsTheNumberItShows) {
  struct Case {
    Runtime::LocaleFormat fs;
    const char* text;
    const char* held;  // nullptr: refused
  };
  // Under a decimal comma "1.234,50" is proper grouping and stays as it is. In "12.5" the point
  // cannot be a group, so it is taken as a decimal point and becomes "12,5". "10,000" is well
  // grouped but above 9999.99, and "9999.991" is above it by a thousandth.
  for (const Case& c :
       {Case{Locale(".", ","), "9999.99", "9999.99"},
        Case{Locale(".", ","), "1,234.50", "1,234.50"}, Case{Locale(".", ","), "10,000", nullptr},
        Case{Locale(".", ","), "12345", nullptr}, Case{Locale(".", ","), "1,5", nullptr},
        Case{Locale(".", ","), "9999.991", nullptr}, Case{Locale(",", "."), "1.234,50", "1.234,50"},
        Case{Locale(",", "."), "12.5", "12,5"}, Case{Locale(",", "."), "12,5", "12,5"},
        Case{Locale(",", "."), "abc", nullptr}}) {
    SCOPED_TRACE(c.text);
    Runtime::FormatSettings() = c.fs;
    const std::optional<std::string> held = Settings::AcceptedSettingsText(c.text);
    EXPECT_EQ(held, c.held ? std::optional<std::string>(c.held) : std::nullopt);
  }
  // A refused paste is reported only through the empty result; unlike the key filter, the function
  // makes no sound of its own.
  EXPECT_EQ(recorder_.beeps, std::vector<unsigned>{});
}

TEST_F(SettingsEditingTest, AListPickOrATextChangeSetsTheFlagAndFormShowClearsIt) {
  using Settings::SettingsEditor;
  // Both notifications have the same signature, so a pointer to member runs the same checks on
  // each. Showing the dialog at the end of a round also lowers the flag for the next.
  for (void (SettingsEditor::*changed)() :
       {&SettingsEditor::ListChanged, &SettingsEditor::TextChanged}) {
    (editor_.*changed)();
    EXPECT_TRUE(editor_.Changed());
    editor_.PrepareToShow(window_);
    EXPECT_FALSE(editor_.Changed());
  }
}

TEST_F(SettingsEditingTest, ClosingSavesOnlyWhenTheFlagIsSet) {
  ShowFrom(Defaults());
  // The name is put into the window without the TextChanged call, so the flag stays down. Closing
  // goes by the flag alone and does not compare the boxes with the record, so this edit is dropped
  // without a question.
  window_.texts[Control::VehicleNameBox] = "Only a name";
  editor_.ExitClicked(window_);
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_EQ(BytesOf(store_.Record()), BytesOf(Defaults()));

  editor_.ListChanged();
  // No answer is queued, and since only "No" stops a save, the name typed earlier is now stored.
  editor_.ExitClicked(window_);
  EXPECT_EQ(FirstLines(), std::vector<std::string>{"Do you want to Save changes ?."});
  EXPECT_EQ(store_.Record().VehicleName.Text(), "Only a name");
}

// --- The safe rewrite -------------------------------------------------------------

struct WriteFailureCase {
  const char* name;
  // This is the file system operation made to fail, which is finer than the step reported to the
  // user: several operations share one message.
  FileStep failing;
  const char* line1;
  UserMessages::FileStep shown;  // the outcome's step: the one line1 names
};
void PrintTo(const WriteFailureCase& c, std::ostream* os) {
  *os << c.name;
}

using Shown = UserMessages::FileStep;

class WriteSettingsFailureTest : public SettingsEditingTest,
                                 public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteSettingsFailureTest, LeavesTheOldFileAndNoTemporaryFile) {
  const WriteFailureCase& c = GetParam();
  const Bytes old_file = BytesOf(Defaults());
  WriteBytes(kSettingsFile, old_file);
  // Tank 1 is set to 70 in memory only, while the file holds 55, so old and new bytes can be told
  // apart after the failed write.
  store_.Record().TankSize1 = Real48(70.0L);
  const Bytes new_record = BytesOf(store_.Record());
  FailingFileSystem fs(c.failing);
  Runtime::ScopedFileSystem use(fs);

  const Settings::FileOutcome saved = ShownOutcome(store_.Write(), recorder_.messages);

  EXPECT_EQ(recorder_.shown,
            std::vector<ShownMessage>({{" File System.", c.line1, "TovyV300.cfg", false}}));
  EXPECT_FALSE(saved.Succeeded());
  EXPECT_EQ(saved.failed_step, c.shown);
  EXPECT_EQ(saved.error, EIO) << "the system's code of the failing step";
  EXPECT_EQ(ReadBytes(kSettingsFile), old_file);
  EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  EXPECT_EQ(BytesOf(store_.Record()), new_record) << "the record keeps the new values";
  EXPECT_EQ(fs.open_files(), 0) << "no handle may stay open";
}

// Whatever fails before the new file exists, including finding the folder and opening the old
// file, is reported as a create error. From the first written byte on it is a write error, the
// final replacement included; only a failing close has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    EachStep, WriteSettingsFailureTest,
    ::testing::Values(
        WriteFailureCase{"Create", FileStep::CreateUnique, "File Create Error", Shown::Create},
        WriteFailureCase{"Write", FileStep::Write, "File Write Error", Shown::Write},
        WriteFailureCase{"FinishUnique", FileStep::FinishUnique, "File Write Error", Shown::Write},
        WriteFailureCase{"Flush", FileStep::Flush, "File Write Error", Shown::Write},
        WriteFailureCase{"Close", FileStep::Close, "File Close Error", Shown::Close},
        WriteFailureCase{"Replace", FileStep::Replace, "File Write Error", Shown::Write},
        WriteFailureCase{"LinkLookUp", FileStep::OpenFolderOf, "File Create Error", Shown::Create},
        WriteFailureCase{"MayNotWrite", FileStep::OpenInPlace, "File Create Error", Shown::Create}),
    [](const auto& info) { return std::string(info.param.name); });

// The real disk, writing down each step in order with what it names: a
// folder or file by the step that gave it ("folder" from OpenFolderOf, "file"
// from CreateUnique, OpenExisting or Create, "old" from OpenInPlace, "copy"
// from Duplicate), "closed" once let go.
class StepLog final : public TestingSupport::PassThroughFileSystem {
 public:
  std::vector<std::string> steps;

  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    const int code = Real().OpenFolderOf(name, folder, leaf);
    // A handle gets its name only when the call succeeded; after a failure the variable may hold
    // nothing usable.
    if (code == 0) held_[folder] = "folder";
    return Log("OpenFolderOf " + name + " -> " + Of(folder) + " " + leaf, code);
  }
  void ReleaseFolder(Handle folder) override {
    // The step is logged before the entry is erased, as the log line needs the folder's name.
    // Erasing it matters because the system reuses handle numbers, and a later file could
    // otherwise appear under the old name.
    Log("ReleaseFolder " + Of(folder), 0);
    held_.erase(folder);
    Real().ReleaseFolder(folder);
  }
  int Examine(Handle folder, const std::string& name, Runtime::FileFacts& facts) override {
    return Log("Examine " + Of(folder) + " " + name, Real().Examine(folder, name, facts));
  }
  int ListFolder(Handle folder, std::vector<std::string>& names) override {
    return Log("ListFolder " + Of(folder), Real().ListFolder(folder, names));
  }
  int OpenExisting(Handle folder, const std::string& name, Handle& handle) override {
    return Opened("OpenExisting " + Of(folder) + " " + name,
                  Real().OpenExisting(folder, name, handle), handle);
  }
  int Create(Handle folder, const std::string& name, Handle& handle) override {
    return Opened("Create " + Of(folder) + " " + name, Real().Create(folder, name, handle), handle);
  }
  int OpenInPlace(Handle folder, const std::string& name, Handle& handle) override {
    const int code = Real().OpenInPlace(folder, name, handle);
    return Opened("OpenInPlace " + Of(folder) + " " + name, code, handle, "old");
  }
  int ExamineOpen(Handle handle, Runtime::FileFacts& facts) override {
    return Log("ExamineOpen " + Of(handle), Real().ExamineOpen(handle, facts));
  }
  int Duplicate(Handle handle, Handle& copy) override {
    const int code = Real().Duplicate(handle, copy);
    return Opened("Duplicate " + Of(handle), code, copy, "copy");
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    return Log("Read " + Of(handle), Real().Read(handle, buffer, size, done));
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    return Log("Write " + Of(handle) + " " + std::to_string(size),
               Real().Write(handle, buffer, size, done));
  }
  int Truncate(Handle handle, std::uint64_t size) override {
    return Log("Truncate " + Of(handle), Real().Truncate(handle, size));
  }
  int Flush(Handle handle) override { return Log("Flush " + Of(handle), Real().Flush(handle)); }
  int Close(Handle handle) override {
    // The text is made while the handle still has its name; after the erase it would read
    // "closed". The entry goes whatever Close returns.
    const std::string what = "Close " + Of(handle);
    held_.erase(handle);
    return Log(what, Real().Close(handle));
  }
  int CreateUnique(Handle folder, const std::string& beside, Handle old, Handle& handle,
                   std::string& name) override {
    const int code = Real().CreateUnique(folder, beside, old, handle, name);
    // The name is given before the log line is put together, because that line already mentions
    // the new handle.
    if (code == 0) held_[handle] = "file";
    return Log("CreateUnique " + Of(folder) + " " + beside + " " + Of(old) + " -> " + Of(handle) +
                   " " + name,
               code);
  }
  int FinishUnique(Handle old, Handle handle) override {
    return Log("FinishUnique " + Of(old) + " " + Of(handle), Real().FinishUnique(old, handle));
  }
  int Replace(Handle folder, const std::string& from, const std::string& to, Handle old) override {
    return Log("Replace " + Of(folder) + " " + from + " -> " + to + " " + Of(old),
               Real().Replace(folder, from, to, old));
  }
  int SyncFolder(Handle folder) override {
    return Log("SyncFolder " + Of(folder), Real().SyncFolder(folder));
  }
  int Remove(Handle folder, const std::string& name) override {
    return Log("Remove " + Of(folder) + " " + name, Real().Remove(folder, name));
  }

 private:
  // Looks up with find instead of the index operator, which would add an empty entry for an
  // unknown handle. A handle that was never opened, such as the old file's when there is none, is
  // also called "closed".
  std::string Of(Handle handle) const {
    const auto it = held_.find(handle);
    return it != held_.end() ? it->second : "closed";
  }
  // Hands the code back unchanged, so that an override can log and return in one expression and
  // the save behaves as it would on the plain disk.
  int Log(const std::string& step, int code) {
    steps.push_back(code == 0 ? step : step + " failed");
    return code;
  }
  int Opened(const std::string& step, int code, Handle handle, const char* as = "file") {
    if (code == 0) held_[handle] = as;
    return Log(step + (code == 0 ? std::string(" -> ") + as : ""), code);
  }
  std::map<Handle, std::string> held_;
};

TEST_F(SettingsEditingTest, WriteConfigFlushesAndReplacesInThatOrder) {
  WriteBytes(kSettingsFile, BytesOf(Defaults()));
  store_.Record().MinCost = Real48(0.75L);
  // The temporary name normally varies; a fixed one makes the logged steps predictable enough to
  // compare as text.
  Runtime::SetUniqueNameSource([] { return std::string("AAAAAA"); });
  StepLog fs;
  Settings::FileOutcome saved;
  {
    Runtime::ScopedFileSystem use(fs);
    saved = ShownOutcome(store_.Write(), recorder_.messages);
  }
  // The name source is shared by the process, so the built-in one is put back before the next test
  // saves.
  Runtime::SetUniqueNameSource({});
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(saved.Succeeded());
  EXPECT_EQ(ReadBytes(kSettingsFile), BytesOf(store_.Record()));
  EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
  // The new file's bytes reach the disk before it replaces the old file, and
  // the folder, holding the rename, reaches it after: a power cut at any
  // moment leaves the old file or the new one, whole.
  EXPECT_EQ(fs.steps, (std::vector<std::string>{
                          "OpenFolderOf TovyV300.cfg -> folder TovyV300.cfg",
                          "OpenInPlace folder TovyV300.cfg -> old",
                          "ExamineOpen old",
                          "CreateUnique folder TovyV300.cfg old -> file TovyV300.cfg.AAAAAA.tmp",
                          "Write file 80",
                          "FinishUnique old file",
                          "Flush file",
                          "Close file",
                          "Replace folder TovyV300.cfg.AAAAAA.tmp -> TovyV300.cfg old",
                          "SyncFolder folder",
                          "Close old",
                          "ReleaseFolder folder",
                      }));
}

TEST_F(SettingsEditingTest, WriteConfigCreatesAMissingFile) {
  // The fixture's folder is empty here, since SetUp fills only the store, so this save has no old
  // file to open or replace.
  EXPECT_TRUE(ShownOutcome(store_.Write(), recorder_.messages).Succeeded());
  EXPECT_EQ(ReadBytes(kSettingsFile), BytesOf(store_.Record()));
  EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(SettingsEditingTest, AFolderInTheFilesPlaceIsRefusedLikeACreateAndOthersAreIgnored) {
  // Real failures, which hold for root too. A folder under the name the save
  // once wrote first is nothing to the save.
  WriteBytes(kSettingsFile, BytesOf(Defaults()));
  std::filesystem::create_directory("TovyV300.cfg.tmp");
  EXPECT_TRUE(ShownOutcome(store_.Write(), recorder_.messages).Succeeded());
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(std::filesystem::is_directory("TovyV300.cfg.tmp"));
  EXPECT_EQ(ReadBytes(kSettingsFile), BytesOf(store_.Record()));
  std::filesystem::remove("TovyV300.cfg.tmp");
  // The settings file has to go first, because a folder cannot be created under the name of an
  // existing file.
  std::filesystem::remove(kSettingsFile);

  recorder_.shown.clear();
  std::filesystem::create_directory(kSettingsFile);
  // The inner folder keeps the outer one from being empty, so a rename could not take its place,
  // and it lets the last checks prove that nothing in it was removed.
  std::filesystem::create_directory(kSettingsFile / "inside");
  const Settings::FileOutcome refused = ShownOutcome(store_.Write(), recorder_.messages);
  EXPECT_EQ(FirstLines(), std::vector<std::string>{"File Create Error"});
  EXPECT_EQ(refused.failed_step, UserMessages::FileStep::Create);
  EXPECT_EQ(refused.error, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(kSettingsFile / "inside"));
  EXPECT_EQ(TestingSupport::NamesIn(), std::vector<std::string>{"TovyV300.cfg"});
}

TEST_F(SettingsEditingTest, AFailedSaveStillStoresTheNewValuesAndClearsTheFlag) {
  ShowFrom(Defaults());
  const Bytes file_before = ReadBytes(kSettingsFile);
  window_.texts[Control::Tank1SizeBox] = "70";
  editor_.ListChanged();
  FailingFileSystem fs(FileStep::Write);
  // The failing disk is put in place only after ShowFrom has written the settings file, and it
  // stays until the end of the test.
  Runtime::ScopedFileSystem use(fs);
  EXPECT_FALSE(Save()) << "the settings did not reach the file";
  EXPECT_EQ(FirstLines(),
            (std::vector<std::string>{"Do you want to Save changes ?.", "File Write Error"}));
  // The record is filled before the file is written and is not rolled back, so the program goes on
  // with 70 while the file still holds the old size.
  EXPECT_EQ(Value(store_.Record().TankSize1), 70.0L);
  EXPECT_EQ(ReadBytes(kSettingsFile), file_before);
  // The flag is lowered even though the write failed, so closing the dialog will not ask or try
  // again; the error message and the returned false are the signs that the file is behind.
  EXPECT_FALSE(editor_.Changed());
}

}  // namespace
