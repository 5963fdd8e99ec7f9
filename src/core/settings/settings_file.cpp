#include "core/settings/settings_file.h"

#include <cerrno>

#include "core/messages/messages.h"

namespace Settings {

SettingsRecord CurrentSettings{};
runtime::TypedFile SettingsFile;
bool LastStepFailed = false;

namespace {

enum Operation : std::int32_t {
  kNone = -1,
  kCreate = 0,
  kOpen = 1,
  kRead = 2,
  kWrite = 3,
  kClose = 4
};
constexpr std::size_t kRecordSize = sizeof(SettingsRecord);
// A new file older than this cannot be a save still under way.
constexpr std::int64_t kStaleAsideSeconds = 3600;

void SetDefaultName(Name12& name, const char (&text)[12]) {
  name.Length = 11;
  for (std::size_t i = 0; i < 11; ++i) name.Chars[i] = text[i];
}

}  // namespace

void SetDefaults(SettingsRecord& record) {
  record.DistanceUnit = 0;
  record.Cost1Mode = 0;
  record.Cost2Mode = 0;
  record.GallonKind = 0;
  record.TankSize1 = runtime::Real48(55.0L);
  record.TankSize2 = runtime::Real48(0.0L);
  record.MaxMpg = runtime::Real48(40.0L);
  record.MinMpg = runtime::Real48(20.0L);
  record.MaxCost = runtime::Real48(2.0L);
  record.MinCost = runtime::Real48(0.5L);
  record.PumpPrice = runtime::Real48(1.5L);
  SetDefaultName(record.VehicleName, "Mazda Bongo");
  SetDefaultName(record.CurrencyName, "UK Sterling");
}

void CheckFileStep(std::int32_t operation, std::int32_t flag) {
  LastStepFailed = false;
  if (runtime::TakeFileError() == 0) return;
  UserMessages::ShowFileError(operation, flag);
  LastStepFailed = true;
}

void ReadSettings() {
  SettingsFile.Assign(kSettingsFileName);
  SettingsFile.RemoveStaleAsides(kRecordSize, kStaleAsideSeconds);
  SettingsFile.Reset(kRecordSize);
  if (const int code = runtime::TakeFileError(); code != 0) {
    // Only a missing file is created afresh: one that exists but will not
    // open (read-only, another user's, a FIFO or folder in its place) keeps
    // the user's settings on disk for a later run.
    if (code == ENOENT) {
      WriteDefaultSettings();
      return;
    }
    UserMessages::ShowFileError(kOpen, 0);
    LastStepFailed = true;
    SetDefaults(CurrentSettings);
    return;
  }
  int records = 0;
  SettingsFile.BlockRead(&CurrentSettings, 1, records);
  CheckFileStep(kRead, 0);
  SettingsFile.Close();
  CheckFileStep(kClose, 0);
}

void WriteDefaultSettings() {
  if (!BeginSettingsReplace()) return;
  SetDefaults(CurrentSettings);
  FinishSettingsReplace();
}

bool BeginSettingsReplace() {
  SettingsFile.Assign(kSettingsFileName);
  SettingsFile.RewriteAside(kRecordSize);
  CheckFileStep(kCreate, 0);
  return !LastStepFailed;
}

void FinishSettingsReplace() {
  // Each step runs only while all before it succeeded. A failed one is shown
  // once the new file is gone: nothing half-made waits on the user's answer.
  std::int32_t failed = kNone;
  const auto step = [&failed](std::int32_t operation, const auto& action) {
    if (failed != kNone) return;
    action();
    if (runtime::TakeFileError() != 0) failed = operation;
  };
  int records = 0;
  step(kWrite, [&records] { SettingsFile.BlockWrite(&CurrentSettings, 1, records); });
  // On the disk before it replaces anything: a crash then leaves the old
  // file or the new one, never an empty one.
  step(kWrite, [] { SettingsFile.Flush(); });
  step(kClose, [] { SettingsFile.Close(); });
  // A replace that fails leaves the new settings unwritten: a write error.
  step(kWrite, [] { SettingsFile.Commit(); });
  LastStepFailed = failed != kNone;
  if (!LastStepFailed) return;
  const std::string left = SettingsFile.Discard();
  UserMessages::ShowFileError(failed, 0);
  if (!left.empty()) UserMessages::ShowNotice("Could not remove " + left, kLeftoverLine2);
}

}  // namespace Settings
