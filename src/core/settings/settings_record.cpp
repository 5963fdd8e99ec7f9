#include "core/settings/settings_record.h"

#include <algorithm>
#include <cstring>

#include "core/text/cp1252.h"

namespace Options {

namespace {

// A byte that decodes to a control character: C0, DEL, and the five bytes
// the code page leaves undefined (decoded as the C1 controls of their value).
bool IsControl(unsigned char byte) {
  switch (byte) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
      return true;
    default:
      return byte < 0x20;
  }
}

}  // namespace

std::string TName12::Text() const {
  const std::size_t length = std::min<std::size_t>(Length, kCapacity);
  std::string bytes(Chars.data(), length);
  for (char& c : bytes) {
    if (IsControl(static_cast<unsigned char>(c))) c = '?';
  }
  return rtl::Cp1252ToUtf8(bytes);
}

void TName12::SetText(std::string_view utf8) {
  // Cut after the conversion, which composes: twelve characters as stored
  // ("e" and a combining acute are one "é"), one byte each.
  std::string bytes = rtl::Utf8ToCp1252(utf8);
  bytes.resize(std::min(bytes.size(), kCapacity));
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
