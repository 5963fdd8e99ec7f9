// The settings record and its file "TovyV300.cfg" in the current folder.
//
// ReadSettings runs once at start: it reads the file, or creates it with the
// defaults when no file of that name exists. Each failing file step is shown
// as a file error (operation 0 create, 1 open, 2 read, 3 write, 4 close) and
// the program goes on with what the record then holds.
//
//   ReadSettings();                               // empty folder: file created
//   Extended tank = CurrentSettings.TankSize1;           // 55
#pragma once

#include <cstdint>

#include "core/files/typed_file.h"
#include "core/settings/settings_record.h"

namespace Settings {

inline constexpr const char* kSettingsFileName = "TovyV300.cfg";
// The second line under "Could not remove <new file>" when a failed save
// could not take its new file away.
inline constexpr const char* kLeftoverLine2 = "Half-saved settings: delete it.";

// Module state: the one settings record (all zero until ReadSettings), the
// settings file, and whether the last checked file step failed.
extern SettingsRecord CurrentSettings;
extern runtime::TypedFile SettingsFile;
extern bool LastStepFailed;

// Fills CurrentSettings from the file. Only a missing file (or a link of this user's
// or root's to a missing one) is created, with the defaults, silently.
// Anything else that will not open (read-only, another user's, a FIFO,
// device or folder in its place, a link another user planted) is left
// untouched: "File Open Error" is shown at once and the defaults are used in
// memory only. Short files fill the start of the record, longer ones give
// their first 80 bytes; values are not validated. New files an earlier save
// left beside the file (a power cut) are removed first, when certainly its
// own (see TypedFile::RemoveStaleAsides).
void ReadSettings();

// Creates the file with the defaults, whole or not at all: a failing step is
// shown (create 0, write 3, close 4) and leaves no settings file behind, so
// the next start tries again. On a failed create the record keeps what it held.
void WriteDefaultSettings();

// The two halves of writing CurrentSettings in the place of the settings file, whole
// or not at all (WriteDefaultSettings and the dialog's save):
//
//   if (BeginSettingsReplace()) FinishSettingsReplace();
//
// Begin refuses, as "File Create Error", a settings file this user may not
// write (read-only, another user's, not a regular file) or one reached
// through a link another user owns, and otherwise starts the replace of
// TypedFile::RewriteAside: a new file beside the file "TovyV300.cfg" leads
// to, or that file itself when another user owns it or it has other names.
// Finish writes the 80 bytes there, flushes them to the disk, closes the
// file and puts it in the old one's place in one step (a link stays a link).
// A failing step is shown as a file error (write and flush 3, close 4,
// replace 3) once the new file is removed; the old one stays as it was. A
// new file that cannot be removed is named in a second message. Nothing else
// in the folder is ever opened, written or removed.
bool BeginSettingsReplace();
void FinishSettingsReplace();

// Puts the default values into CurrentSettings (the twelfth name byte and the
// reserved bytes keep what they held).
void SetDefaults(SettingsRecord& record);

// Tests the last file step: clears LastStepFailed, and when TakeFileError() is not
// zero shows the file error of `operation` and sets LastStepFailed.
void CheckFileStep(std::int32_t operation, std::int32_t flag);

}  // namespace Settings
