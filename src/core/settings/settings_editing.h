// The settings dialog's handlers, free of any widget toolkit.
//
//   Settings::SettingsEditor editor(store, messages);
//   editor.PrepareToShow(window);  // every control from the record, nothing changed
//   editor.SaveClicked(window);    // checks, asks, stores into the record, rewrites the file
//
// The dialog shows its numbers as the main window does (locale separators,
// thousands grouped, 2 decimals) and reads them back in that same format, so
// that what it shows is what it saves, under any locale and from 1,000 up.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/files/program_files.h"
#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_view.h"
#include "core/text/format_settings.h"
#include "core/text/real48.h"

namespace Settings {

// `text` as ParseNumber reads it: the locale's thousands separators removed and its
// decimal separator turned into ".". Grouping must stand where the dialog
// writes it (groups of three digits in the integer part); text grouped any
// other way ("1,5" under a "." locale) gives nothing, so that it is refused
// rather than read as another number.
//
//   PlainNumberText("1,234.50", {".", ","})  == "1234.50"
//   PlainNumberText("1.234,50", {",", "."})  == "1234.50"
//   PlainNumberText("1,5", {".", ","})       == nullopt
std::optional<std::string> PlainNumberText(std::string_view text, const Runtime::LocaleFormat& fs);

// Key filter of the seven numeric boxes: the main window's filter with the
// limit 9999.99, judging the number the box shows; under a "," locale a
// point key types ",".
void FilterSettingsKey(std::string_view box_text, char32_t& key);

// The rule for a numeric box's whole text, as a paste or a drop would leave
// it: the text grouped as the dialog writes it is kept as it stands when its
// plain number passes NumericEntry::NumberTextAccepted with the limit
// 9999.99; any other text is judged by LocalisedTextAccepted, a point
// becoming the locale's separator. Nothing when the box refuses it.
//
//   AcceptedSettingsText("1,234.50")  == "1,234.50"   (a "." locale)
//   AcceptedSettingsText("12345")     == nullopt
std::optional<std::string> AcceptedSettingsText(std::string_view text);

// What Save reads from the dialog, once, after the empty boxes were given
// their default texts.
struct SaveInputs {
  // Tank1SizeBox, Tank2SizeBox, MaxMpgBox, MinMpgBox, MaxCostBox,
  // MinCostBox, PumpPriceBox: the order the checks tell their errors in.
  std::array<std::string, 7> numbers;
  std::string vehicle_name;
  std::string currency_name;
  // DistanceUnitList, Fuel1CostModeList, Fuel2CostModeList, GallonKindList;
  // -1 for none.
  std::array<int, 4> lists{};
};

// A number box as the dialog filled it: the text the box held once written
// (a box cuts a text longer than it takes) and the value written.
struct ShownNumber {
  std::string text;
  Runtime::Real48 value;
};
// Indexed by the box's Control (the seven number boxes come first in it).
using ShownNumbers = std::array<std::optional<ShownNumber>, 7>;

// A Save that a check stopped: the message and its second line, the box the
// focus goes to, and the text put into that box first, if any.
struct SaveRefusal {
  const char* message;
  UserMessages::InfoLine line;
  Control focus;
  std::optional<std::string> put_back;
};

// What a Save is to store, or why it may not.
using SaveDecision = std::variant<SaveRefusal, SettingsRecord>;

// Save's checks, in order, on what it read: each number must read (a box
// still holding its shown text is its exact value, untouched), a typed tank
// 1 must lie in 5.00 to 999.99, and each maximum must be at least 0.9 above
// its minimum once either was typed. The first that fails is the refusal;
// otherwise `current` with every field the dialog edits taken from
// `inputs` (a list with nothing selected stores 65535; the names keep the
// bytes behind their new length). A typed number too large for a 6-byte
// real throws Runtime::EOverflow.
//
//   numbers {"abc", ...}            -> {"Error in Fuel Tank 1 Size.", NumericError,
//                                       Tank1SizeBox, put_back "0.00"}
//   numbers {"4", ...}  (typed)     -> {"Tank Size 1 must be 5.00 to 999.99", OutOfRange,
//                                       Tank1SizeBox}
//   numbers {"60.00", "0.00", "40.00", "20.00", ...} -> the record, TankSize1 60
SaveDecision DecideSave(const SaveInputs& inputs, const SettingsRecord& current,
                        const ShownNumbers& shown);

// The settings dialog's handlers, over the store they edit.
class SettingsEditor {
 public:
  SettingsEditor(SettingsStore& store, UserMessages::Messages& messages)
      : store_(store), messages_(messages) {}

  // True once the user edited anything a Save stores since the dialog was
  // last shown, saved, or answered "No": a key reached a numeric box, the
  // text of a box changed, or a list was picked.
  bool Changed() const { return changed_; }

  // Fills every control from the record: the seven numbers as ffNumber,
  // precision 6, 2 decimals ("55.00"), the two names, the four lists,
  // SettingsPathPanel; clears Changed. Remembers what each number box holds
  // once written, which is less than it was given when the box cuts the text
  // to its length ("12,345.70" held as "12,345.7"): a box still holding
  // that is untouched, and is saved as the exact value it came from.
  void PrepareToShow(SettingsView& window);

  // Save: fills empty boxes with their default texts, reads the dialog once,
  // decides (DecideSave), shows a refusal's message and focus, asks "Do you
  // want to Save changes ?." and, unless the answer is "No", stores the
  // record decided before the question and rewrites the file
  // (SettingsStore::Write), showing what failed (ShowFileOutcome). Returns
  // whether the settings reached the file (false: a check failed, "No", or
  // a file error was shown).
  bool SaveClicked(SettingsView& window);

  // The save step of closing: SaveClicked when Changed; whether it saved.
  bool ExitClicked(SettingsView& window);

  // A list (the unit, a cost, the gallon) was picked.
  void ListChanged() { changed_ = true; }

  // The text of a box changed after PrepareToShow filled it: a key, a paste,
  // Delete, an edit by a screen reader; the names as well as the numbers.
  void TextChanged() { changed_ = true; }

  // A key reached one of the seven numeric boxes: FilterSettingsKey, and
  // Changed for every key, refused or not.
  void KeyPressed(std::string_view box_text, char32_t& key);

 private:
  static constexpr std::size_t kNumberBoxCount = 7;

  // Gives the empty boxes their default texts, then reads every control
  // Save stores.
  static SaveInputs ReadSaveInputs(SettingsView& window);

  SettingsStore& store_;
  UserMessages::Messages& messages_;
  bool changed_ = false;
  // What each number box held once PrepareToShow had written it, and the
  // value written, indexed by the box's Control (the seven number boxes
  // come first in it).
  ShownNumbers shown_numbers_;
};

}  // namespace Settings
