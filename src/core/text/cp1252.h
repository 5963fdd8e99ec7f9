// Single-byte Windows text (code page 1252) to and from UTF-8.
//
// The settings file keeps its two names in this code page, as written on
// Windows; the program shows and edits them as Unicode.
//
//   Cp1252ToUtf8("\xA3" "5")  == "£5"
//   Utf8ToCp1252("€ł")         == "\x80?"   // ł has no place in the code page
//   Utf8ToCp1252("e\u0301")    == "\xE9"    // composed first (once installed)
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Runtime {

// Every byte maps to a character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// value, so decoding never loses a byte.
std::string Cp1252ToUtf8(std::string_view bytes);

// The text is composed first (see SetTextComposer), so that a letter typed
// as a base and a combining mark becomes the code page's one byte for it;
// then each code point becomes its byte, or "?" when the code page has none
// for it (a mark left over, "\u4E00"); the C1 controls U+0080 to U+009F (the
// five above among them) and a malformed UTF-8 sequence also give "?". One
// byte per character of the composed text: cutting the bytes cuts characters.
std::string Utf8ToCp1252(std::string_view text);

// The composition Utf8ToCp1252 applies: Unicode's canonical composition
// (NFC), taking UTF-8 and giving UTF-8. The desktop layer installs Qt's, whose
// tables this library does not carry; without one (an empty function, and
// at first) text is converted as it comes: "e\u0301" gives "e?".
void SetTextComposer(std::function<std::string(std::string_view)> composer);

}  // namespace Runtime
