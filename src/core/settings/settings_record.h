// The settings record: 80 bytes, the same in memory and in "TovyV300.cfg".
//
// Offsets: 0 DistanceUnit, 2 Cost1Mode, 4 Cost2Mode, 6 GallonKind (unsigned
// 16-bit, item indexes of the lists that show them); 8 PumpPrice, 14
// TankSize1, 20 TankSize2, 26 MinMpg, 32 MaxMpg, 38 MinCost, 44 MaxCost (6-byte
// reals); 50 VehicleName, 63 CurrencyName (a length byte and 12 bytes of
// single-byte Windows text); 76 four reserved bytes, kept as read. Multi-byte
// numbers are least significant byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/real48.h"

namespace Settings {

// A name of at most 12 characters as the file keeps it.
struct Name12 {
  static constexpr std::size_t kCapacity = 12;
  std::uint8_t Length = 0;
  std::array<char, kCapacity> Chars{};

  // The name as Unicode text. A length byte above 12 (no valid record has
  // one) gives the 12 characters the field holds: nothing past it is read.
  // A control character (a NUL, a tab, one of the code page's undefined
  // bytes), which only a damaged file holds, shows as "?", so that nothing
  // cuts short or garbles a report or a panel the name goes into.
  //   Length 3, "A\0B"  ->  "A?B"
  std::string Text() const;
  // Stores the first 12 characters; one the code page cannot hold becomes "?".
  // The bytes behind the new length keep what they held.
  void SetText(std::string_view utf8);
};

#pragma pack(push, 1)
struct SettingsRecord {
  std::uint16_t DistanceUnit;
  std::uint16_t Cost1Mode;
  std::uint16_t Cost2Mode;
  std::uint16_t GallonKind;
  Runtime::Real48 PumpPrice;
  Runtime::Real48 TankSize1;
  Runtime::Real48 TankSize2;
  Runtime::Real48 MinMpg;
  Runtime::Real48 MaxMpg;
  Runtime::Real48 MinCost;
  Runtime::Real48 MaxCost;
  Name12 VehicleName;
  Name12 CurrencyName;
  std::array<std::uint8_t, 4> Reserved;
};
#pragma pack(pop)

static_assert(sizeof(Name12) == 13);
static_assert(sizeof(SettingsRecord) == 80);
static_assert(offsetof(SettingsRecord, PumpPrice) == 8);
static_assert(offsetof(SettingsRecord, VehicleName) == 50);
static_assert(offsetof(SettingsRecord, CurrencyName) == 63);
static_assert(offsetof(SettingsRecord, Reserved) == 76);

using SettingsBytes = std::array<std::uint8_t, sizeof(SettingsRecord)>;
SettingsBytes ToBytes(const SettingsRecord& record);
SettingsRecord FromBytes(const SettingsBytes& bytes);

}  // namespace Settings
