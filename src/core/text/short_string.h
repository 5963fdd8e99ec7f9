// Short strings: text of at most 255 characters.
//
// Messages, report lines and panel captions are short strings. Building one,
// joining and padding never fail: the result is cut at 255 characters. A
// character is one Unicode code point of the UTF-8 text, so the cut and the
// lengths agree with what the user sees for single-byte Windows text.
//
//   ShortString s(std::string(300, 'x'));   // s.Length() == 255
//   ShortString t = ShortString("ab") + "c"; // "abc"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Runtime {

// Number of code points in UTF-8 text (a stray continuation byte counts as part
// of the character before it).
std::size_t Utf8Length(std::string_view text);

// The first `count` code points of UTF-8 text.
std::string Utf8Left(std::string_view text, std::size_t count);

// The code point at text[at], moving `at` past it; U+FFFD for a malformed
// sequence (one byte is then consumed, or the bytes read so far), and for a
// whole sequence that is no character: an overlong form ("\xC0\x80"), a
// surrogate, or a code past U+10FFFF.
char32_t Utf8Next(std::string_view text, std::size_t& at);

// UTF-8 text as code points.
std::u32string Utf8Decode(std::string_view text);

class ShortString {
 public:
  static constexpr std::size_t kMaxLength = 255;

  ShortString() = default;
  ShortString(std::string_view text) : text_(Utf8Left(text, kMaxLength)) {}      // NOLINT: implicit
  ShortString(const char* text) : ShortString(std::string_view(text)) {}         // NOLINT: implicit
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}  // NOLINT

  const std::string& str() const { return text_; }
  std::size_t Length() const { return Utf8Length(text_); }
  bool empty() const { return text_.empty(); }

  ShortString& operator+=(std::string_view more) {
    *this = ShortString(text_ + std::string(more));
    return *this;
  }
  friend ShortString operator+(ShortString a, std::string_view b) { return a += b; }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace Runtime
