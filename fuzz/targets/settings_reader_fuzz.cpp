// The settings file reader fed any bytes: it reads at most the 80-byte
// record, never past a name field, and every record it gives can be shown.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/trip/trip_calculation.h"
#include "core/text/number_text.h"
#include "core/text/short_string.h"
#include "core/settings/settings_file.h"
#include "support/fake_main_window.h"
#include "support/memory_file_system.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::MemoryFileSystem fs;
  fs.files[Options::kConfigFileName].assign(data, data + size);
  rtl::ScopedFileSystem use(fs);
  Options::Config = {};

  testing_support::FakeFuelWindow window;
  FuelUnit::FormCreate(window);  // reads the file and shows the record

  const Options::TConfigBytes record = Options::ToBytes(Options::Config);
  const std::size_t taken = size < record.size() ? size : record.size();
  Require(taken == 0 || std::memcmp(record.data(), data, taken) == 0);
  for (std::size_t i = taken; i < record.size(); ++i) Require(record[i] == 0);
  Require(fs.files[Options::kConfigFileName].size() == size);  // the file is left as it was

  Require(rtl::Utf8Length(window.Text(FuelUnit::Control::NamePan)) <= 12);
  Require(rtl::Utf8Length(window.Text(FuelUnit::Control::CrcyPan)) <= 12);
  for (rtl::Real48 value :
       {Options::Config.PumpPrice, Options::Config.TankSize1, Options::Config.TankSize2,
        Options::Config.MinMpg, Options::Config.MaxMpg, Options::Config.MinCost,
        Options::Config.MaxCost}) {
    Require(!rtl::FloatToStrF(value, rtl::TFloatFormat::ffNumber, 6, 2).empty());
  }
  return 0;
}
