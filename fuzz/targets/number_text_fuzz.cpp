// ParseNumber and StrToFloat fed any text: no crash, ParseNumber's error position within the
// text (or one past it), and a plain decimal read alike by both.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/errors.h"
#include "core/text/number_text.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// An optional sign, digits with at most one ".", at least one digit.
bool IsPlainDecimal(const std::string& text) {
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Runtime::Extended by_val = 0;
  int code = -1;
  Runtime::ParseNumber(text, by_val, code);
  Require(code >= 0 && code <= static_cast<int>(text.size()) + 1);
  if (code != 0) Require(by_val == 0);

  Runtime::LocaleFormat point;  // "." and ","
  bool converted = false;
  Runtime::Extended by_str = 0;
  try {
    by_str = Runtime::StrToFloat(text, point);
    converted = true;
  } catch (const Runtime::EConvertError& error) {
    // what() is a C string: compare up to a NUL the text may hold.
    const std::string expected = "'" + text + "' is not a valid floating point value";
    Require(std::string(error.what()) == expected.substr(0, expected.find('\0')));
  }
  if (IsPlainDecimal(text)) {
    Require(converted && code == 0);
    Require(by_val == by_str || (by_val != by_val && by_str != by_str));
  }
  return 0;
}
