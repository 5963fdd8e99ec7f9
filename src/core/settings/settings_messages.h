// What the user is told of the settings file's outcomes: the file errors
// and notices of a read or a save, shown in the order their steps came.
//
//   ShowFileOutcome({failed_step Write, error ENOSPC}, messages);
//     "File Write Error" / "TovyV300.cfg"
//   ShowFileOutcome({failed_step Write, old_bytes_lost true,
//                    keepsake "TovyV300.cfg.k3Xq9Z.old"}, messages);
//     "File Write Error" / "TovyV300.cfg half-written", then
//     "Old settings kept in" / "TovyV300.cfg.k3Xq9Z.old"
#pragma once

#include "core/messages/messages.h"
#include "core/settings/settings_file.h"

namespace Settings {

// The second line under "Could not remove <new file>" when a failed save
// could not take its new file away.
inline constexpr const char* kLeftoverLine2 = "Half-saved settings: delete it.";
// The second line of the file error when a settings file written in place
// could not be given its old bytes back after a failed save.
inline constexpr const char* kHalfWrittenLine2 = "TovyV300.cfg half-written";
// The message that follows it: where the old settings were kept, or that
// they could not be kept anywhere. A start names each such file it finds
// the same way, before anything else, until the user has removed it.
inline constexpr const char* kKeepsakeLine1 = "Old settings kept in";
inline constexpr const char* kNoKeepsakeLine1 = "Old settings could not be kept.";
inline constexpr const char* kNoKeepsakeLine2 = "Check them in Setup and Save.";

// Shows `outcome`: each kept file found at start, then a file error for
// each failed step in order (the first one's second line says
// "TovyV300.cfg half-written" when its old bytes were lost), then where the
// old bytes were kept (or that they could not be), then a new file that
// could not be removed. Nothing for an outcome without a failure or a
// kept file.
void ShowFileOutcome(const FileOutcome& outcome, UserMessages::Messages& messages);

}  // namespace Settings
