/*
 * Converts names between counted code page 1252 bytes and UTF-8, and copies the record to and from
 * its raw file bytes.
 */
#include "settings/config_record.h"

#include <algorithm>
#include <cstring>

#include "runtime/cp1252.h"
#include "runtime/short_string.h"

namespace Options {

std::string TName12::Text() const {
  const std::size_t length = std::min<std::size_t>(Length, kCapacity);
  return rtl::Cp1252ToUtf8(std::string_view(Chars.data(), length));
}

void TName12::SetText(std::string_view utf8) {
  // Each code point becomes one byte, so the cut is made in characters, before encoding. Bytes of
  // Chars past the new Length keep their old values.
  const std::string bytes = rtl::Utf8ToCp1252(rtl::Utf8Left(utf8, kCapacity));
  Length = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), Chars.begin());
}

TConfigBytes ToBytes(const TConfigRecord& record) {
  TConfigBytes bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  return bytes;
}

TConfigRecord FromBytes(const TConfigBytes& bytes) {
  TConfigRecord record;
  std::memcpy(&record, bytes.data(), bytes.size());
  return record;
}

}  // namespace Options
