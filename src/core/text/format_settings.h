// The user's regional settings as the number and date text routines use them.
//
// One value for the whole program, read from the desktop's locale at start and
// again when the desktop reports a change; tests set it directly.
//
//   FormatSettings().DecimalSeparator  = ".";   // "1,234.50"
//   FormatSettings().ThousandSeparator = ",";
#pragma once

#include <array>
#include <string>

namespace Runtime {

struct LocaleFormat {
  std::string DecimalSeparator = ".";   // UTF-8, one character
  std::string ThousandSeparator = ",";  // UTF-8, one character or empty
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

// The program-wide settings; starts as above ("." and ",", English months).
LocaleFormat& FormatSettings();

}  // namespace Runtime
