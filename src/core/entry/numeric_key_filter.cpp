#include "core/entry/numeric_key_filter.h"

#include <string>

#include "core/desktop/beep.h"
#include "core/text/number_text.h"
#include "core/text/short_string.h"

namespace NumericEntry {

void FilterNumericKey(std::string_view box_text, char32_t& key, Runtime::Real48 limit) {
  if (key == 8) return;
  const bool digit = key >= U'0' && key <= U'9';
  if (!digit && key != U'.') {
    key = 0;
    Runtime::MessageBeep(Runtime::kBeepDefault);
    return;
  }
  constexpr std::size_t kJudged = 12;
  std::string candidate =
      Runtime::Utf8Left(std::string(box_text) + static_cast<char>(key), kJudged);
  if (key == U'.' && Runtime::Utf8Length(candidate) < kJudged) candidate += '0';
  Runtime::Extended value = 0;
  int code = 0;
  Runtime::ParseNumber(candidate, value, code);
  // A value beyond the 6-byte range (only pasted text can bring one) is
  // simply above the limit.
  const bool fits = code == 0 && value < 0x1p127L && value > -0x1p127L;
  if (!fits || Runtime::Real48(value) > limit) {
    key = 0;
    Runtime::MessageBeep(Runtime::kBeepDefault);
  }
}

void FilterLocalisedKey(std::string_view box_text, char32_t& key, Runtime::Real48 limit,
                        std::string_view decimal) {
  if (decimal == "." || decimal.empty()) {
    FilterNumericKey(box_text, key, limit);
    return;
  }
  const std::u32string separator = Runtime::Utf8Decode(decimal);
  const bool is_point = key == U'.' || (separator.size() == 1 && key == separator[0]);
  // Judge the text as "." would read it: the box shows the locale's point.
  std::string judged;
  for (std::size_t at = 0; at < box_text.size();) {
    if (box_text.substr(at, decimal.size()) == decimal) {
      judged += '.';
      at += decimal.size();
    } else {
      judged += box_text[at++];
    }
  }
  char32_t as_typed = is_point ? U'.' : key;
  FilterNumericKey(judged, as_typed, limit);
  if (as_typed == 0) {
    key = 0;
  } else if (is_point && separator.size() == 1) {
    key = separator[0];
  }
}

}  // namespace NumericEntry
