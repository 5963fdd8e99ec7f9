#include "core/settings/settings_file.h"

#include <cerrno>
#include <string>
#include <vector>

namespace Settings {

namespace {

using Runtime::FileStep;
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
  record.TankSize1 = Runtime::Real48(55.0L);
  record.TankSize2 = Runtime::Real48(0.0L);
  record.MaxMpg = Runtime::Real48(40.0L);
  record.MinMpg = Runtime::Real48(20.0L);
  record.MaxCost = Runtime::Real48(2.0L);
  record.MinCost = Runtime::Real48(0.5L);
  record.PumpPrice = Runtime::Real48(1.5L);
  SetDefaultName(record.VehicleName, "Mazda Bongo");
  SetDefaultName(record.CurrencyName, "UK Sterling");
}

void FileOutcome::Failed(FileStep step, int code) {
  if (!failed_step) {
    failed_step = step;
    error = code;
  } else {
    later_failures.emplace_back(step, code);
  }
}

FileOutcome SettingsStore::Read() {
  file_.Assign(kSettingsFileName);
  file_.RemoveStaleAsides(kRecordSize, kStaleAsideSeconds);
  // Old settings kept by a save whose put-back failed: the save named the
  // file, unless a signal ended the program first.
  const std::vector<std::string> keepsakes = file_.Keepsakes();
  FileOutcome outcome;
  if (const Runtime::FileResult opened = file_.Reset(kRecordSize); opened.Failed()) {
    // Only a missing file is created afresh: one that exists but will not
    // open (read-only, another user's, a FIFO or folder in its place) keeps
    // the user's settings on disk for a later run.
    if (opened.Code() == ENOENT) {
      outcome = WriteDefaults();
    } else {
      SetDefaults(record_);
      outcome.Failed(FileStep::Open, opened.Code());
    }
  } else {
    int records = 0;
    const Runtime::FileResult read = file_.BlockRead(&record_, 1, records);
    if (read.Failed()) outcome.Failed(FileStep::Read, read.Code());
    const Runtime::FileResult closed = file_.Close();
    if (closed.Failed()) outcome.Failed(FileStep::Close, closed.Code());
  }
  outcome.keepsakes_found = keepsakes;
  return outcome;
}

FileOutcome SettingsStore::WriteDefaults() {
  const FileOutcome begun = BeginReplace();
  if (!begun.Succeeded()) return begun;
  SetDefaults(record_);
  return FinishReplace();
}

FileOutcome SettingsStore::Write() {
  const FileOutcome begun = BeginReplace();
  if (!begun.Succeeded()) return begun;
  return FinishReplace();
}

FileOutcome SettingsStore::BeginReplace() {
  file_.Assign(kSettingsFileName);
  FileOutcome outcome;
  if (const Runtime::FileResult begun = file_.RewriteAside(kRecordSize); begun.Failed()) {
    outcome.Failed(FileStep::Create, begun.Code());
  }
  return outcome;
}

FileOutcome SettingsStore::FinishReplace() {
  // Each step runs only while all before it succeeded.
  FileOutcome outcome;
  const auto step = [&outcome](FileStep file_step, const auto& action) {
    if (!outcome.Succeeded()) return;
    const Runtime::FileResult result = action();
    if (result.Failed()) outcome.Failed(file_step, result.Code());
  };
  int records = 0;
  step(FileStep::Write, [&] { return file_.BlockWrite(&record_, 1, records); });
  // On the disk before it replaces anything: a crash then leaves the old
  // file or the new one, never an empty one.
  step(FileStep::Write, [&] { return file_.Flush(); });
  step(FileStep::Close, [&] { return file_.Close(); });
  // A replace that fails leaves the new settings unwritten: a write error.
  step(FileStep::Write, [&] { return file_.Commit(); });
  if (outcome.Succeeded()) return outcome;
  const Runtime::DiscardOutcome left = file_.Discard();
  outcome.old_bytes_lost = left.old_bytes_lost;
  outcome.keepsake = left.keepsake;
  outcome.unremoved = left.unremoved;
  return outcome;
}

}  // namespace Settings
