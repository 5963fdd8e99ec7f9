#include "core/settings/settings_record.h"

#include <algorithm>
#include <cstring>

#include "core/text/cp1252.h"

namespace Settings {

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

std::string Name12::Text() const {
  const std::size_t length = std::min<std::size_t>(Length, kCapacity);
  std::string bytes(Chars.data(), length);
  for (char& c : bytes) {
    if (IsControl(static_cast<unsigned char>(c))) c = '?';
  }
  return Runtime::Cp1252ToUtf8(bytes);
}

void Name12::SetText(std::string_view utf8) {
  // Cut after the conversion, which composes: twelve characters as stored
  // ("e" and a combining acute are one "é"), one byte each.
  std::string bytes = Runtime::Utf8ToCp1252(utf8);
  bytes.resize(std::min(bytes.size(), kCapacity));
  Length = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), Chars.begin());
}

SettingsBytes ToBytes(const SettingsRecord& record) {
  SettingsBytes bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  return bytes;
}

SettingsRecord FromBytes(const SettingsBytes& bytes) {
  SettingsRecord record;
  std::memcpy(&record, bytes.data(), bytes.size());
  return record;
}

}  // namespace Settings
