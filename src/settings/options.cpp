/*
 * Loads the settings record at the start and writes a default file, one step at a time through the
 * shared ConfigFile. The result code is taken right after a step, because reading it clears it and
 * a later failure would replace it. IoErrorFlag is reset by each check, so it tells of the latest
 * one only.
 */
#include "settings/options.h"

#include "dialogs/show_mess.h"

namespace Options {

TConfigRecord Config{};
rtl::TypedFile ConfigFile;
bool IoErrorFlag = false;

namespace {

enum Operation : std::int32_t { kCreate = 0, kOpen = 1, kRead = 2, kWrite = 3, kClose = 4 };
constexpr std::size_t kRecordSize = sizeof(TConfigRecord);

// The array type admits only literals of exactly 11 characters plus the closing zero, such as
// "Mazda Bongo"; another length does not compile.
void SetDefaultName(TName12& name, const char (&text)[12]) {
  name.Length = 11;
  for (std::size_t i = 0; i < 11; ++i) name.Chars[i] = text[i];
}

}  // namespace

void SetDefaults(TConfigRecord& record) {
  record.DistanceUnit = 0;
  record.Cost1Mode = 0;
  record.Cost2Mode = 0;
  record.GallonKind = 0;
  record.TankSize1 = rtl::Real48(55.0L);
  record.TankSize2 = rtl::Real48(0.0L);
  record.MaxMpg = rtl::Real48(40.0L);
  record.MinMpg = rtl::Real48(20.0L);
  record.MaxCost = rtl::Real48(2.0L);
  record.MinCost = rtl::Real48(0.5L);
  record.PumpPrice = rtl::Real48(1.5L);
  SetDefaultName(record.VehicleName, "Mazda Bongo");
  SetDefaultName(record.CurrencyName, "UK Sterling");
}

void CheckIoResult(std::int32_t operation, std::int32_t flag) {
  IoErrorFlag = false;
  if (rtl::IOResult() == 0) return;
  ShowMess::ShowFileError(operation, flag);
  IoErrorFlag = true;
}

void ReadConfig() {
  ConfigFile.Assign(kConfigFileName);
  ConfigFile.Reset(kRecordSize);
  // Tested directly rather than by CheckIoResult, which would show an error for a file that is
  // merely missing.
  if (rtl::IOResult() != 0) {
    // Only a missing file is created afresh: one that exists but will not
    // open keeps the user's settings on disk for a later run.
    if (!rtl::CurrentFileSystem().Exists(kConfigFileName)) {
      WriteDefaultConfig();
      return;
    }
    ShowMess::ShowFileError(kOpen, 0);
    IoErrorFlag = true;
    SetDefaults(Config);
    return;
  }
  int records = 0;
  ConfigFile.BlockRead(&Config, 1, records);
  CheckIoResult(kRead, 0);
  ConfigFile.Close();
  CheckIoResult(kClose, 0);
}

void WriteDefaultConfig() {
  ConfigFile.Assign(kConfigFileName);
  ConfigFile.Rewrite(kRecordSize);
  CheckIoResult(kCreate, 0);
  if (IoErrorFlag) return;
  SetDefaults(Config);
  int records = 0;
  ConfigFile.BlockWrite(&Config, 1, records);
  CheckIoResult(kWrite, 0);
  if (IoErrorFlag) {
    // Leave no handle behind; the file error has been shown already.
    ConfigFile.Close();
    // Drops any code the close left, so the next check does not report it as its own; IoErrorFlag
    // stays set for the failed write.
    rtl::IOResult();
    return;
  }
  ConfigFile.Close();
  CheckIoResult(kClose, 0);
}

}  // namespace Options
