#include "core/entry/numeric_key_filter.h"

#include <string>

#include "core/desktop/beep.h"
#include "core/text/number_text.h"
#include "core/text/short_string.h"

namespace NumericEntry {

namespace {

// Whether `held`, a box's text with a key just typed at its end (a "." when
// `point_typed`), is a number within `limit`: only its first 12 characters
// are judged, with "0" after the point typed while fewer stand.
bool WithinLimit(std::string_view held, bool point_typed, Runtime::Real48 limit) {
  constexpr std::size_t kJudged = 12;
  std::string candidate = Runtime::Utf8Left(held, kJudged);
  if (point_typed && Runtime::Utf8Length(candidate) < kJudged) candidate += '0';
  Runtime::Extended value = 0;
  int code = 0;
  Runtime::ParseNumber(candidate, value, code);
  // A value beyond the 6-byte range (only pasted text can bring one) is
  // simply above the limit.
  const bool fits = code == 0 && value < 0x1p127L && value > -0x1p127L;
  return fits && !(Runtime::Real48(value) > limit);
}

bool IsDigit(char32_t key) {
  return key >= U'0' && key <= U'9';
}

}  // namespace

void FilterNumericKey(std::string_view box_text, char32_t& key, Runtime::Real48 limit) {
  if (key == 8) return;
  if (!IsDigit(key) && key != U'.') {
    key = 0;
    Runtime::MessageBeep(Runtime::kBeepDefault);
    return;
  }
  if (!WithinLimit(std::string(box_text) + static_cast<char>(key), key == U'.', limit)) {
    key = 0;
    Runtime::MessageBeep(Runtime::kBeepDefault);
  }
}

bool NumberTextAccepted(std::string_view text, Runtime::Real48 limit) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(static_cast<unsigned char>(c)) && c != '.') return false;
  }
  return WithinLimit(text, text.back() == '.', limit);
}

std::optional<std::string> LocalisedTextAccepted(std::string_view text, Runtime::Real48 limit,
                                                 std::string_view decimal) {
  if (decimal.empty()) decimal = ".";
  std::string judged;
  std::string held;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, decimal.size()) == decimal || text[at] == '.') {
      judged += '.';
      held += decimal;
      at += text[at] == '.' && text.substr(at, decimal.size()) != decimal ? 1 : decimal.size();
    } else {
      judged += text[at];
      held += text[at++];
    }
  }
  if (!NumberTextAccepted(judged, limit)) return std::nullopt;
  return held;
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
