/*
 * Converts between the code page and UTF-8 one character at a time, with one table serving both
 * directions: decoding indexes it by byte, encoding searches it by code point. Encoding first
 * passes the whole text through the replaceable composer, if one is set, so a composer affects
 * only the conversions made after it is installed.
 */
#include "core/text/cp1252.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/base/replaceable.h"
#include "core/text/short_string.h"

namespace Runtime {

namespace {

// Code points of the bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct ComposerHook;
auto& Composer() {
  return Replaceable<ComposerHook, std::string(std::string_view)>();
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Plain char may be signed; without the cast a byte such as 0x80 could turn negative and miss
    // the table range.
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b);
  }
  return out;
}

void SetTextComposer(std::function<std::string(std::string_view)> composer) {
  Composer() = std::move(composer);
}

std::string Utf8ToCp1252(std::string_view typed) {
  const std::string composed = Composer() ? Composer()(typed) : std::string(typed);
  const std::string_view text = composed;
  std::string out;
  // No increment here: Utf8Next moves i past the sequence it reads.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = Utf8Next(text, i);
    char byte = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      byte = static_cast<char>(c);
    } else if (c > 0x9F) {  // a C1 control is no text to keep: "?"
      // The table's own C1 entries cannot match, as c is above 0x9F; 0x20AC matches at k = 0 and
      // gives byte 80.
      for (std::size_t k = 0; k < kHighControls.size(); ++k) {
        if (kHighControls[k] == c) byte = static_cast<char>(0x80 + k);
      }
    }
    out += byte;
  }
  return out;
}

}  // namespace Runtime
