/*
 * Formats a date by walking the pattern run by run: a run of y, m or d, in either case, becomes
 * one field whose form depends on its length, and other bytes are copied singly.
 */
#include "core/text/date_time.h"

#include <ctime>

namespace Runtime {

namespace {

// Pads but never cuts: 5 at width 2 gives "05", 12 at width 1 stays "12".
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

// Length of the run of `letter` starting at `at`.
std::size_t RunLength(std::string_view pattern, std::size_t at, char letter) {
  std::size_t n = 0;
  while (at + n < pattern.size() && (pattern[at + n] | 0x20) == letter) ++n;
  return n;
}

}  // namespace

Date Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string FormatDateTime(std::string_view pattern, const Date& date, const LocaleFormat& fs) {
  std::string out;
  for (std::size_t at = 0; at < pattern.size();) {
    const char letter = static_cast<char>(pattern[at] | 0x20);
    const std::size_t run =
        (letter == 'y' || letter == 'm' || letter == 'd') ? RunLength(pattern, at, letter) : 0;
    if (run == 0) {
      out += pattern[at++];
      continue;
    }
    if (letter == 'y') {
      out += run >= 3 ? Digits(date.Year, 4) : Digits(date.Year % 100, 2);
    } else if (letter == 'm') {
      // The range check guards the array index; a month outside 1 to 12 is written as digits
      // instead.
      if (run >= 3 && date.Month >= 1 && date.Month <= 12) {
        out += fs.ShortMonthNames[date.Month - 1];
      } else {
        out += Digits(date.Month, run >= 2 ? 2 : 1);
      }
    } else {
      out += Digits(date.Day, run >= 2 ? 2 : 1);
    }
    at += run;
  }
  return out;
}

}  // namespace Runtime
