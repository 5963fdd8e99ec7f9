// The settings file reader fed any bytes: it reads at most the 80-byte
// record, never past a name field, and every record it gives can be shown.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"
#include "core/text/number_text.h"
#include "core/text/short_string.h"
#include "core/trip/trip_model.h"
#include "support/fake_main_window.h"
#include "support/memory_file_system.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TestingSupport::MemoryFileSystem fs;
  fs.files[Settings::kSettingsFileName].assign(data, data + size);
  Runtime::ScopedFileSystem use(fs);
  UserMessages::Messages messages;  // no dialog: every message returns at once
  Settings::SettingsStore store;
  Trip::TripModel model(store, messages);

  TestingSupport::FakeMainWindow window;
  model.Initialise(window);  // reads the file and shows the record

  const Settings::SettingsRecord& settings = store.Record();
  const Settings::SettingsBytes record = Settings::ToBytes(settings);
  const std::size_t taken = size < record.size() ? size : record.size();
  Require(taken == 0 || std::memcmp(record.data(), data, taken) == 0);
  for (std::size_t i = taken; i < record.size(); ++i) Require(record[i] == 0);
  Require(fs.files[Settings::kSettingsFileName].size() == size);  // the file is left as it was

  Require(Runtime::Utf8Length(window.Text(Trip::Control::VehicleNamePanel)) <= 12);
  Require(Runtime::Utf8Length(window.Text(Trip::Control::CurrencyPanel)) <= 12);
  for (Runtime::Real48 value :
       {settings.PumpPrice, settings.TankSize1, settings.TankSize2, settings.MinMpg,
        settings.MaxMpg, settings.MinCost, settings.MaxCost}) {
    Require(!Runtime::FloatToStrF(value, Runtime::FloatFormat::ffNumber, 6, 2).empty());
  }
  return 0;
}
