// Calendar dates and their text.
//
//   FormatDateTime("dd mmm yyyy", {2024, 3, 5})  == "05 Mar 2024"
#pragma once

#include <string>
#include <string_view>

#include "core/text/format_settings.h"

namespace Runtime {

struct Date {
  int Year = 1899;
  int Month = 12;  // 1..12
  int Day = 30;    // 1..31
};

// Today in local time.
Date Now();

// Writes `date` by a pattern: "yyyy" the year in four digits, "yy" two, "mmmm"
// the locale's month name, "mmm" its abbreviated name, "mm" the month in two
// digits, "m" without a leading zero, "dd" and "d" the day likewise; anything
// else is copied. Month names come from fs (abbreviated names only: "mmmm"
// also gives the abbreviated one).
std::string FormatDateTime(std::string_view pattern, const Date& date,
                           const LocaleFormat& fs = FormatSettings());

}  // namespace Runtime
