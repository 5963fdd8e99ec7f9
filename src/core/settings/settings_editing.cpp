#include "core/settings/settings_editing.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/entry/numeric_key_filter.h"
#include "core/settings/settings_messages.h"
#include "core/text/number_text.h"

namespace Settings {

namespace {

using Runtime::Extended;
using Runtime::Real48;

const Real48 kSettingsLimit(9999.99L);
// Held as 6-byte reals like the value they bound, so that a typed 999.99 passes.
const Real48 kTankMinimum(5.00L);
const Real48 kTankMaximum(999.99L);
constexpr Extended kLeastGap = 0.9L;

// The seven numeric boxes, in the order Save reads them.
struct NumberBox {
  Control box;
  Real48 SettingsRecord::*field;
  const char* empty_text;  // "." stands for the locale's decimal separator
  const char* error;
};
constexpr NumberBox kNumberBoxes[] = {
    {Control::Tank1SizeBox, &SettingsRecord::TankSize1, "5", "Error in Fuel Tank 1 Size."},
    {Control::Tank2SizeBox, &SettingsRecord::TankSize2, "0", "Error in Fuel Tank 2 Size."},
    {Control::MaxMpgBox, &SettingsRecord::MaxMpg, "100", "Error in Maximum MPG."},
    {Control::MinMpgBox, &SettingsRecord::MinMpg, "1", "Error in Minimum MPG."},
    {Control::MaxCostBox, &SettingsRecord::MaxCost, "100", "Error in Maximum Cost."},
    {Control::MinCostBox, &SettingsRecord::MinCost, "1", "Error in Minimum Cost."},
    {Control::PumpPriceBox, &SettingsRecord::PumpPrice, "1.5", "Error in Commercial Fuel Price."},
};
constexpr std::size_t kTank1 = 0, kTank2 = 1, kMaxMpg = 2, kMinMpg = 3, kMaxCost = 4, kMinCost = 5;

// The other two orders the boxes are visited in, each of all seven: the
// order the dialog fills them as it shows, and the order Save gives the
// empty ones their default texts.
constexpr std::array<Control, std::size(kNumberBoxes)> kShowOrder = {
    Control::Tank1SizeBox, Control::Tank2SizeBox, Control::MinMpgBox,   Control::MaxMpgBox,
    Control::MinCostBox,   Control::MaxCostBox,   Control::PumpPriceBox};
constexpr std::array<Control, std::size(kNumberBoxes)> kEmptyFillOrder = {
    Control::PumpPriceBox, Control::Tank1SizeBox, Control::Tank2SizeBox, Control::MaxMpgBox,
    Control::MinMpgBox,    Control::MaxCostBox,   Control::MinCostBox};

// Whether `order` names every box of kNumberBoxes once.
constexpr bool EveryBoxOnce(const std::array<Control, std::size(kNumberBoxes)>& order) {
  for (const NumberBox& b : kNumberBoxes) {
    int seen = 0;
    for (Control c : order) seen += c == b.box ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(EveryBoxOnce(kShowOrder) && EveryBoxOnce(kEmptyFillOrder));

const NumberBox& BoxOf(Control box) {
  for (const NumberBox& b : kNumberBoxes) {
    if (b.box == box) return b;
  }
  return kNumberBoxes[0];
}

// The lists and the fields they select.
struct ListField {
  Control list;
  std::uint16_t SettingsRecord::*field;
};
constexpr ListField kLists[] = {
    {Control::DistanceUnitList, &SettingsRecord::DistanceUnit},
    {Control::Fuel1CostModeList, &SettingsRecord::Cost1Mode},
    {Control::Fuel2CostModeList, &SettingsRecord::Cost2Mode},
    {Control::GallonKindList, &SettingsRecord::GallonKind},
};

using UserMessages::InfoLine;

std::string Shown(Real48 value) {
  return Runtime::FloatToStrF(value, Runtime::FloatFormat::ffNumber, 6, 2);
}

// A plain number text ("1.5") in the dialog's display format ("1,5").
std::string Localised(std::string_view plain) {
  std::string text;
  for (char c : plain) {
    if (c == '.') {
      text += Runtime::FormatSettings().DecimalSeparator;
    } else {
      text += c;
    }
  }
  return text;
}

bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), Runtime::IsDigit);
}

}  // namespace

std::optional<std::string> PlainNumberText(std::string_view text, const Runtime::LocaleFormat& fs) {
  const std::string_view decimal =
      fs.DecimalSeparator.empty() ? std::string_view(".") : fs.DecimalSeparator;
  const std::string_view thousand = fs.ThousandSeparator;
  const std::size_t point = text.find(decimal);
  std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + decimal.size());

  std::string plain;
  if (!thousand.empty() && thousand != decimal && whole.find(thousand) != std::string_view::npos) {
    if (fraction.find(thousand) != std::string_view::npos) return std::nullopt;
    // Blanks and a sign in front, then groups: 1 to 3 digits, then 3 each.
    std::size_t digits_from = whole.find_first_not_of(' ');
    if (digits_from != std::string_view::npos &&
        (whole[digits_from] == '-' || whole[digits_from] == '+')) {
      ++digits_from;
    }
    plain = std::string(whole.substr(0, digits_from));
    std::string_view groups = whole.substr(digits_from);
    bool first = true;
    while (true) {
      const std::size_t end = groups.find(thousand);
      const std::string_view group = groups.substr(0, end);
      const bool fits = first ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
      if (!fits || !IsDigits(group)) return std::nullopt;
      plain += group;
      if (end == std::string_view::npos) break;
      groups.remove_prefix(end + thousand.size());
      first = false;
    }
  } else {
    plain = std::string(whole);
  }
  if (point != std::string_view::npos) {
    plain += '.';
    plain += fraction;
  }
  return plain;
}

namespace {

// The value of a number box's `text`; false when it is not a number. A box
// still holding what the dialog wrote (`shown`) is the exact value it was
// written from, however little of it the box could show, and not typed.
bool ReadNumber(const std::string& text, const std::optional<ShownNumber>& shown, Real48& value,
                bool& typed) {
  typed = !(shown && shown->text == text);
  if (!typed) {
    value = shown->value;
    return true;
  }
  Extended read = 0;
  int code = 1;
  if (const std::optional<std::string> plain = PlainNumberText(text, Runtime::FormatSettings())) {
    Runtime::ParseNumber(*plain, read, code);
  }
  if (code != 0) return false;
  value = Real48(read);
  return true;
}

}  // namespace

SaveDecision DecideSave(const SaveInputs& inputs, const SettingsRecord& current,
                        const ShownNumbers& shown) {
  static_assert(std::tuple_size_v<decltype(inputs.numbers)> == std::size(kNumberBoxes));
  static_assert(std::tuple_size_v<decltype(inputs.lists)> == std::size(kLists));
  // The seven numbers, in the order the errors are told; a typed tank 1
  // must lie in 5.00 to 999.99. A value the user left as the file gave it is
  // not theirs to correct: refusing it would stop the save of whatever they
  // did change.
  std::array<Real48, std::size(kNumberBoxes)> values;
  std::array<bool, std::size(kNumberBoxes)> typed;
  for (std::size_t i = 0; i < std::size(kNumberBoxes); ++i) {
    const NumberBox& b = kNumberBoxes[i];
    if (!ReadNumber(inputs.numbers[i], shown[static_cast<std::size_t>(b.box)], values[i],
                    typed[i])) {
      SaveRefusal refusal{b.error, InfoLine::NumericError, b.box, std::nullopt};
      // An unreadable tank size is replaced by zero in the display format.
      if (i == kTank1 || i == kTank2) refusal.put_back = Shown(Real48());
      return refusal;
    }
    if (i == kTank1 && typed[i] &&
        (values[i] < Extended(kTankMinimum) || values[i] > Extended(kTankMaximum))) {
      return SaveRefusal{"Tank Size 1 must be 5.00 to 999.99", InfoLine::OutOfRange, b.box,
                         std::nullopt};
    }
  }

  // Each maximum at least 0.9 above its minimum, once the user typed either
  // of the two: the typed one is judged against the other as it will be
  // saved, the file's exact value when untouched. A maximum typed below the
  // file's minimum makes a pair as useless to the warnings as one typed
  // below a typed minimum, and the one who typed it is the one to tell. A
  // pair both left as the file gave it is saved as it came.
  if ((typed[kMaxMpg] || typed[kMinMpg]) && values[kMaxMpg] < values[kMinMpg] + kLeastGap) {
    return SaveRefusal{"Maximum Must be Greater Than Minimum.", InfoLine::OutOfRange,
                       Control::MaxMpgBox, std::nullopt};
  }
  if ((typed[kMaxCost] || typed[kMinCost]) && values[kMaxCost] < values[kMinCost] + kLeastGap) {
    return SaveRefusal{"Maximum Must be Greater Than Minimum.", InfoLine::OutOfRange,
                       Control::MaxCostBox, std::nullopt};
  }

  SettingsRecord record = current;
  // A list with nothing selected stores 65535.
  for (std::size_t i = 0; i < std::size(kLists); ++i) {
    record.*kLists[i].field = static_cast<std::uint16_t>(inputs.lists[i]);
  }
  for (std::size_t i = 0; i < std::size(kNumberBoxes); ++i) {
    record.*kNumberBoxes[i].field = values[i];
  }
  record.VehicleName.SetText(inputs.vehicle_name);
  record.CurrencyName.SetText(inputs.currency_name);
  return record;
}

SaveInputs SettingsEditor::ReadSaveInputs(SettingsView& window) {
  // Empty boxes get their default texts, which stay whatever follows.
  for (Control box : kEmptyFillOrder) {
    if (window.Text(box).empty()) window.SetText(box, Localised(BoxOf(box).empty_text));
  }
  if (window.Text(Control::VehicleNameBox).empty()) window.SetText(Control::VehicleNameBox, "?");
  SaveInputs inputs;
  for (std::size_t i = 0; i < std::size(kNumberBoxes); ++i) {
    inputs.numbers[i] = window.Text(kNumberBoxes[i].box);
  }
  inputs.vehicle_name = window.Text(Control::VehicleNameBox);
  inputs.currency_name = window.Text(Control::CurrencyBox);
  for (std::size_t i = 0; i < std::size(kLists); ++i) {
    inputs.lists[i] = window.ItemIndex(kLists[i].list);
  }
  return inputs;
}

void SettingsEditor::PrepareToShow(SettingsView& window) {
  static_assert(static_cast<std::size_t>(Control::PumpPriceBox) + 1 == kNumberBoxCount);
  static_assert(std::size(kNumberBoxes) == kNumberBoxCount);
  for (Control box : kShowOrder) {
    const Real48 value = store_.Record().*BoxOf(box).field;
    window.SetText(box, Shown(value));
    // Read back: a box cuts a text longer than it takes, and what it holds
    // is what a Save finds there while nobody touched it.
    shown_numbers_[static_cast<std::size_t>(box)] = ShownNumber{window.Text(box), value};
  }
  window.SetText(Control::VehicleNameBox, store_.Record().VehicleName.Text());
  window.SetText(Control::CurrencyBox, store_.Record().CurrencyName.Text());
  for (const ListField& list : kLists) window.SetItemIndex(list.list, store_.Record().*list.field);
  window.SetText(Control::SettingsPathPanel, ProgramFiles::SettingsFilePath());
  changed_ = false;
}

bool SettingsEditor::SaveClicked(SettingsView& window) {
  const SaveInputs inputs = ReadSaveInputs(window);
  const SaveDecision decision = DecideSave(inputs, store_.Record(), shown_numbers_);
  if (const auto* refusal = std::get_if<SaveRefusal>(&decision)) {
    messages_.ShowInfo(refusal->message, refusal->line);
    if (refusal->put_back) window.SetText(refusal->focus, *refusal->put_back);
    window.SetFocus(refusal->focus);
    return false;
  }
  // Only "No" keeps the record and the file as they were.
  if (messages_.Ask("Do you want to Save changes ?.", UserMessages::QuestionLine::ConfirmYesOrNo) ==
      UserMessages::Answer::No) {
    changed_ = false;
    return false;
  }
  // What was decided before the question; the changes count as saved even
  // when the file's steps fail.
  store_.Record() = std::get<SettingsRecord>(decision);
  const FileOutcome saved = store_.Write();
  ShowFileOutcome(saved, messages_);
  changed_ = false;
  return saved.Succeeded();
}

bool SettingsEditor::ExitClicked(SettingsView& window) {
  return changed_ && SaveClicked(window);
}

void SettingsEditor::KeyPressed(std::string_view box_text, char32_t& key) {
  FilterSettingsKey(box_text, key);
  changed_ = true;
}

void FilterSettingsKey(std::string_view box_text, char32_t& key) {
  const Runtime::LocaleFormat& fs = Runtime::FormatSettings();
  const std::optional<std::string> plain = PlainNumberText(box_text, fs);
  NumericEntry::FilterLocalisedKey(plain ? std::string_view(*plain) : box_text, key, kSettingsLimit,
                                   fs.DecimalSeparator);
}

std::optional<std::string> AcceptedSettingsText(std::string_view text) {
  const Runtime::LocaleFormat& fs = Runtime::FormatSettings();
  const std::optional<std::string> plain = PlainNumberText(text, fs);
  if (plain && NumericEntry::NumberTextAccepted(*plain, kSettingsLimit)) return std::string(text);
  return NumericEntry::LocalisedTextAccepted(text, kSettingsLimit, fs.DecimalSeparator);
}

}  // namespace Settings
