// The settings file as tests look at it: a record as the 80 bytes the file
// holds, and the record a file holds.
//
//   WriteBytes(kSettingsFile, BytesOf(record));   // the file now holds `record`
//   RecordInFile().MaxMpg                          // what a save left there
//
// A file shorter than a record reads as if zeros followed its end; bytes
// past the record are ignored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/settings/settings_record.h"
#include "support/settings_file_name.h"
#include "support/temp_folder.h"

namespace TestingSupport {

// The bytes of `record` as the file holds them.
inline std::vector<std::uint8_t> BytesOf(const Settings::SettingsRecord& record) {
  const Settings::SettingsBytes bytes = Settings::ToBytes(record);
  return {bytes.begin(), bytes.end()};
}

// The record the settings file holds (zeros past its end).
inline Settings::SettingsRecord RecordInFile(const std::filesystem::path& file = kSettingsFile) {
  const std::vector<std::uint8_t> held = ReadBytes(file);
  Settings::SettingsBytes bytes{};
  std::copy_n(held.begin(), std::min(held.size(), bytes.size()), bytes.begin());
  return Settings::FromBytes(bytes);
}

}  // namespace TestingSupport
