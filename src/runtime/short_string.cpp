/*
 * Counts and cuts UTF-8 text by code points, taking each byte not of the form 10xxxxxx, and the
 * first byte whatever it is, as a start.
 */
#include "runtime/short_string.h"

namespace rtl {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !IsContinuation(static_cast<unsigned char>(text[i]))) ++count;
  }
  return count;
}

std::string Utf8Left(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !IsContinuation(static_cast<unsigned char>(text[i]))) {
      // "£5" is C2 A3 35: with count 1 the cut falls at index 2, before the "5".
      if (seen == count) return std::string(text.substr(0, i));
      ++seen;
    }
  }
  return std::string(text);
}

}  // namespace rtl
