// Single-byte Windows text (code page 1252) to and from UTF-8.
//
// The settings file keeps its two names in this code page, as written on
// Windows; the program shows and edits them as Unicode.
//
//   Cp1252ToUtf8("\xA3" "5")  == "£5"
//   Utf8ToCp1252("€ł")         == "\x80?"   // ł has no place in the code page
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Every byte maps to a character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// value, so decoding never loses a byte.
std::string Cp1252ToUtf8(std::string_view bytes);

// Each code point becomes its byte, or "?" when the code page has none for it;
// the C1 controls U+0080 to U+009F (the five above among them) and a
// malformed UTF-8 sequence also give "?".
std::string Utf8ToCp1252(std::string_view text);

}  // namespace rtl
