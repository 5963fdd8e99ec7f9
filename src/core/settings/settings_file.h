// The settings record and its file "TovyV300.cfg" in the current folder.
//
// Read runs once at start: it reads the file, or creates it with the
// defaults when no file of that name exists. Each failing file step is shown
// as a file error and the program goes on with what the record then holds.
// Every step on the file returns its FileOutcome as well.
//
//   Settings::SettingsStore store(messages);
//   store.Read();                                  // empty folder: file created
//   Extended tank = store.Record().TankSize1;      // 55
//   FileOutcome saved = store.Write();             // the disk is full:
//   saved.Succeeded();                             //   false, "File Write Error" was shown
//   saved.failed_step;                             //   FileStep::Write
//   saved.error;                                   //   ENOSPC
#pragma once

#include <cstdint>
#include <optional>

#include "core/files/program_files.h"
#include "core/files/typed_file.h"
#include "core/messages/messages.h"
#include "core/settings/settings_record.h"

namespace Settings {

using ProgramFiles::kSettingsFileName;
// The second line under "Could not remove <new file>" when a failed save
// could not take its new file away.
inline constexpr const char* kLeftoverLine2 = "Half-saved settings: delete it.";
// The second line of the file error when a settings file written in place
// could not be given its old bytes back after a failed save.
inline constexpr const char* kHalfWrittenLine2 = "TovyV300.cfg half-written";
// The message that follows it: where the old settings were kept, or that
// they could not be kept anywhere.
inline constexpr const char* kKeepsakeLine1 = "Old settings kept in";
inline constexpr const char* kNoKeepsakeLine1 = "Old settings could not be kept.";
inline constexpr const char* kNoKeepsakeLine2 = "Check them in Setup and Save.";

// What the store's work on its file did: success, or the step whose file
// error was shown and the system's error code that failed it. Where two
// steps failed (a read, then the close after it) it tells of the first.
struct FileOutcome {
  // Empty when every step succeeded.
  std::optional<UserMessages::FileStep> failed_step;
  // The failing step's code (Runtime::FileResult::Code); 0 on success.
  int error = 0;

  bool Succeeded() const { return !failed_step.has_value(); }
  friend bool operator==(const FileOutcome&, const FileOutcome&) = default;
};

// Puts the default values into `record` (the twelfth name byte and the
// reserved bytes keep what they held).
void SetDefaults(SettingsRecord& record);

// The one settings record (all zero until Read) and the file it lives in.
// File errors go to the messages it was given.
class SettingsStore {
 public:
  explicit SettingsStore(UserMessages::Messages& messages) : messages_(messages) {}

  SettingsRecord& Record() { return record_; }
  const SettingsRecord& Record() const { return record_; }

  // Fills the record from the file. Only a missing file (or a link of this
  // user's or root's to a missing one) is created, with the defaults,
  // silently. Anything else that will not open (read-only, another user's, a
  // FIFO, device or folder in its place, a link another user planted) is
  // left untouched: "File Open Error" is shown at once and the defaults are
  // used in memory only. Short files fill the start of the record, longer
  // ones give their first 80 bytes; values are not validated. New files an
  // earlier save left beside the file (a power cut) are removed first, when
  // certainly its own (see TypedFile::RemoveStaleAsides). A file that keeps
  // old settings from a failed save ("TovyV300.cfg.k3Xq9Z.old") is named
  // first ("Old settings kept in"), at each start until it is gone. The
  // start goes on whatever the outcome: its messages are already shown.
  FileOutcome Read();

  // Creates the file with the defaults, whole or not at all: a failing step
  // is shown (create, write, close) and leaves no settings file behind, so
  // the next start tries again. On a failed create the record keeps what it held.
  [[nodiscard]] FileOutcome WriteDefaults();

  // Writes the record to "TovyV300.cfg", whole or not at all, as
  // BeginReplace and FinishReplace tell.
  [[nodiscard]] FileOutcome Write();

  // The two halves of writing the record in the place of the settings file,
  // whole or not at all (WriteDefaults and Write):
  //
  //   FileOutcome outcome = store.BeginReplace();
  //   if (outcome.Succeeded()) outcome = store.FinishReplace();
  //
  // Begin refuses, as "File Create Error", a settings file this user may not
  // write (read-only, another user's, not a regular file) or one reached
  // through a link another user owns, and otherwise starts the replace of
  // TypedFile::RewriteAside: a new file beside the file "TovyV300.cfg" leads
  // to, or that file itself when another user owns it or it has other names.
  // Finish writes the 80 bytes there, flushes them to the disk, closes the
  // file and puts it in the old one's place in one step (a link stays a link).
  // A failing step is shown as a file error (write and flush: write; close;
  // replace: write) once the new file is removed, or the file written in
  // place has its old bytes back; the old one stays as it was. A new file
  // that cannot be removed is named in a second message. When the old bytes
  // cannot be put back, the file error says "TovyV300.cfg half-written" on
  // its second line and a second message names the file that keeps them.
  // Nothing else in the folder is ever opened, written or removed. The
  // outcome names the step whose file error was shown (Create for Begin).
  [[nodiscard]] FileOutcome BeginReplace();
  [[nodiscard]] FileOutcome FinishReplace();

  // Shows the file error of `step` when `result` is a failure; gives the
  // outcome of that step alone.
  [[nodiscard]] FileOutcome CheckFileStep(UserMessages::FileStep step, Runtime::FileResult result);

 private:
  UserMessages::Messages& messages_;
  SettingsRecord record_{};
  Runtime::TypedFile file_;
};

}  // namespace Settings
