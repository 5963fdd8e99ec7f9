#include "core/settings/settings_file.h"

#include <cerrno>

#include "core/messages/messages.h"

namespace Options {

TConfigRecord Config{};
rtl::TypedFile ConfigFile;
bool IoErrorFlag = false;

namespace {

enum Operation : std::int32_t {
  kNone = -1,
  kCreate = 0,
  kOpen = 1,
  kRead = 2,
  kWrite = 3,
  kClose = 4
};
constexpr std::size_t kRecordSize = sizeof(TConfigRecord);
// A new file older than this cannot be a save still under way.
constexpr std::int64_t kStaleAsideSeconds = 3600;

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
  ConfigFile.RemoveStaleAsides(kRecordSize, kStaleAsideSeconds);
  ConfigFile.Reset(kRecordSize);
  if (const int code = rtl::IOResult(); code != 0) {
    // Only a missing file is created afresh: one that exists but will not
    // open (read-only, another user's, a FIFO or folder in its place) keeps
    // the user's settings on disk for a later run.
    if (code == ENOENT) {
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
  if (!BeginConfigReplace()) return;
  SetDefaults(Config);
  FinishConfigReplace();
}

bool BeginConfigReplace() {
  ConfigFile.Assign(kConfigFileName);
  ConfigFile.RewriteAside(kRecordSize);
  CheckIoResult(kCreate, 0);
  return !IoErrorFlag;
}

void FinishConfigReplace() {
  // Each step runs only while all before it succeeded. A failed one is shown
  // once the new file is gone: nothing half-made waits on the user's answer.
  std::int32_t failed = kNone;
  const auto step = [&failed](std::int32_t operation, const auto& action) {
    if (failed != kNone) return;
    action();
    if (rtl::IOResult() != 0) failed = operation;
  };
  int records = 0;
  step(kWrite, [&records] { ConfigFile.BlockWrite(&Config, 1, records); });
  // On the disk before it replaces anything: a crash then leaves the old
  // file or the new one, never an empty one.
  step(kWrite, [] { ConfigFile.Flush(); });
  step(kClose, [] { ConfigFile.Close(); });
  // A replace that fails leaves the new settings unwritten: a write error.
  step(kWrite, [] { ConfigFile.Commit(); });
  IoErrorFlag = failed != kNone;
  if (!IoErrorFlag) return;
  const std::string left = ConfigFile.Discard();
  ShowMess::ShowFileError(failed, 0);
  if (!left.empty()) ShowMess::ShowNotice("Could not remove " + left, kLeftoverLine2);
}

}  // namespace Options
