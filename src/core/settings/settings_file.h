// The settings record and its file "TovyV300.cfg" in the current folder.
//
// Read runs once at start: it reads the file, or creates it with the
// defaults when no file of that name exists. The store shows nothing: each
// operation returns a FileOutcome listing every step that failed and what
// was left on disk, and ShowFileOutcome (settings_messages.h) shows it as
// the file errors and notices the user knows.
//
//   Settings::SettingsStore store;
//   FileOutcome read = store.Read();               // empty folder: file created
//   Extended tank = store.Record().TankSize1;      // 55
//   FileOutcome saved = store.Write();             // the disk is full:
//   saved.Succeeded();                             //   false
//   saved.failed_step;                             //   FileStep::Write
//   saved.error;                                   //   ENOSPC
//   ShowFileOutcome(saved, messages);              //   "File Write Error" / "TovyV300.cfg"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_step.h"
#include "core/files/program_files.h"
#include "core/files/typed_file.h"
#include "core/settings/settings_record.h"

namespace Settings {

using ProgramFiles::kSettingsFileName;
// What the store's work on its file did: success, or every step that
// failed, in order, with the system's error code that failed it, and what a
// failed replace left on disk.
//
//   A read that fails, then the close after it:
//   {failed_step Read, error EIO, later_failures {{Close, EIO}}}
//   A save whose put-back failed too:
//   {failed_step Write, error ENOSPC, old_bytes_lost true,
//    keepsake "TovyV300.cfg.k3Xq9Z.old"}
struct FileOutcome {
  // The first step that failed; empty when every step succeeded.
  std::optional<Runtime::FileStep> failed_step;
  // Its code (Runtime::FileResult::Code); 0 on success.
  int error = 0;
  // Steps that failed after the first, in order.
  std::vector<std::pair<Runtime::FileStep, int>> later_failures;
  // The file written in place could not be given its old bytes back: it
  // may hold part of the new ones. They are then kept in `keepsake`, empty
  // when no such file could be made.
  bool old_bytes_lost = false;
  std::string keepsake;
  // A new file of the save that could not be removed.
  std::string unremoved;
  // Read only: files of old settings an earlier save kept beside the file.
  std::vector<std::string> keepsakes_found;

  bool Succeeded() const { return !failed_step.has_value(); }
  // Adds a failed step: the first, or one after it.
  void Failed(Runtime::FileStep step, int code);
  friend bool operator==(const FileOutcome&, const FileOutcome&) = default;
};

// Puts the default values into `record` (the twelfth name byte and the
// reserved bytes keep what they held).
void SetDefaults(SettingsRecord& record);

// The one settings record (all zero until Read) and the file it lives in.
class SettingsStore {
 public:
  SettingsStore() = default;

  SettingsRecord& Record() { return record_; }
  const SettingsRecord& Record() const { return record_; }

  // Fills the record from the file. Only a missing file (or a link of this
  // user's or root's to a missing one) is created, with the defaults. Anything
  // else that will not open (read-only, another user's, a FIFO, device or
  // folder in its place, a link another user planted) is left untouched: a
  // failed Open, and the defaults are used in memory only. Short files fill
  // the start of the record, longer ones give their first 80 bytes; values
  // are not validated. New files an earlier save left beside the file (a
  // power cut) are removed first, when certainly its own (see
  // TypedFile::RemoveStaleAsides), and files that keep old settings from a
  // failed save ("TovyV300.cfg.k3Xq9Z.old") are listed in keepsakes_found.
  // A failed read and a failed close after it are both listed.
  FileOutcome Read();

  // Creates the file with the defaults, whole or not at all: a failing step
  // (create, write, close) leaves no settings file behind, so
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
  // Begin refuses (a failed Create) a settings file this user may not write
  // (read-only, another user's, not a regular file) or one reached through
  // a link another user owns, and otherwise starts the replace of
  // TypedFile::RewriteAside: a new file beside the file "TovyV300.cfg" leads
  // to, or that file itself when another user owns it or it has other names.
  // Finish writes the 80 bytes there, flushes them to the disk, closes the
  // file and puts it in the old one's place in one step (a link stays a link).
  // Each step runs only while all before it succeeded; the failed one (write
  // and flush: Write; close: Close; replace: Write) is in the outcome once
  // the new file is removed, or the file written in place has its old bytes
  // back, so nothing half-made waits on the user's answer to a message; the
  // old file stays as it was. A new file that cannot be removed is named in
  // unremoved; old bytes that cannot be put back are kept in a new file,
  // named in keepsake. Nothing else in the folder is opened, written or
  // removed.
  [[nodiscard]] FileOutcome BeginReplace();
  [[nodiscard]] FileOutcome FinishReplace();

 private:
  SettingsRecord record_{};
  Runtime::TypedFile file_;
};

}  // namespace Settings
