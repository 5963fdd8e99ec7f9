#include "core/settings/settings_file.h"

#include <cerrno>
#include <optional>

namespace Settings {

namespace {

using UserMessages::FileStep;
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

void SettingsStore::CheckFileStep(FileStep step) {
  last_step_failed_ = false;
  if (runtime::TakeFileError() == 0) return;
  messages_.ShowFileError(step);
  last_step_failed_ = true;
}

void SettingsStore::Read() {
  file_.Assign(kSettingsFileName);
  file_.RemoveStaleAsides(kRecordSize, kStaleAsideSeconds);
  file_.Reset(kRecordSize);
  if (const int code = runtime::TakeFileError(); code != 0) {
    // Only a missing file is created afresh: one that exists but will not
    // open (read-only, another user's, a FIFO or folder in its place) keeps
    // the user's settings on disk for a later run.
    if (code == ENOENT) {
      WriteDefaults();
      return;
    }
    messages_.ShowFileError(FileStep::Open);
    last_step_failed_ = true;
    SetDefaults(record_);
    return;
  }
  int records = 0;
  file_.BlockRead(&record_, 1, records);
  CheckFileStep(FileStep::Read);
  file_.Close();
  CheckFileStep(FileStep::Close);
}

void SettingsStore::WriteDefaults() {
  if (!BeginReplace()) return;
  SetDefaults(record_);
  FinishReplace();
}

void SettingsStore::Write() {
  runtime::TakeFileError();  // a failure from before is not this save's
  if (BeginReplace()) FinishReplace();
}

bool SettingsStore::BeginReplace() {
  file_.Assign(kSettingsFileName);
  file_.RewriteAside(kRecordSize);
  CheckFileStep(FileStep::Create);
  return !last_step_failed_;
}

void SettingsStore::FinishReplace() {
  // Each step runs only while all before it succeeded. A failed one is shown
  // once the new file is gone: nothing half-made waits on the user's answer.
  std::optional<FileStep> failed;
  const auto step = [&failed](FileStep file_step, const auto& action) {
    if (failed) return;
    action();
    if (runtime::TakeFileError() != 0) failed = file_step;
  };
  int records = 0;
  step(FileStep::Write, [&] { file_.BlockWrite(&record_, 1, records); });
  // On the disk before it replaces anything: a crash then leaves the old
  // file or the new one, never an empty one.
  step(FileStep::Write, [&] { file_.Flush(); });
  step(FileStep::Close, [&] { file_.Close(); });
  // A replace that fails leaves the new settings unwritten: a write error.
  step(FileStep::Write, [&] { file_.Commit(); });
  last_step_failed_ = failed.has_value();
  if (!last_step_failed_) return;
  const runtime::DiscardOutcome left = file_.Discard();
  if (!left.old_bytes_lost) {
    messages_.ShowFileError(*failed);
  } else {
    messages_.ShowFileError(*failed, kHalfWrittenLine2);
    if (!left.keepsake.empty()) {
      messages_.ShowNotice(kKeepsakeLine1, left.keepsake);
    } else {
      messages_.ShowNotice(kNoKeepsakeLine1, kNoKeepsakeLine2);
    }
  }
  if (!left.unremoved.empty())
    messages_.ShowNotice("Could not remove " + left.unremoved, kLeftoverLine2);
}

}  // namespace Settings
