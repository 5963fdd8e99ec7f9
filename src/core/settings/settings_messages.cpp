/*
 * Walks the outcome once from top to bottom, making one message call per fact it holds, so the
 * order of the statements is the order of the calls.
 */
#include "core/settings/settings_messages.h"

namespace Settings {

void ShowFileOutcome(const FileOutcome& outcome, UserMessages::Messages& messages) {
  for (const std::string& keepsake : outcome.keepsakes_found) {
    messages.ShowNotice(kKeepsakeLine1, keepsake);
  }
  if (outcome.failed_step) {
    if (outcome.old_bytes_lost) {
      messages.ShowFileError(*outcome.failed_step, kHalfWrittenLine2);
    } else {
      messages.ShowFileError(*outcome.failed_step);
    }
  }
  for (const auto& [step, code] : outcome.later_failures) messages.ShowFileError(step);
  // Tested again here, apart from the first failure, so that this notice comes after the later
  // failures' errors too.
  if (outcome.old_bytes_lost) {
    if (!outcome.keepsake.empty()) {
      messages.ShowNotice(kKeepsakeLine1, outcome.keepsake);
    } else {
      messages.ShowNotice(kNoKeepsakeLine1, kNoKeepsakeLine2);
    }
  }
  if (!outcome.unremoved.empty()) {
    messages.ShowNotice("Could not remove " + outcome.unremoved, kLeftoverLine2);
  }
}

}  // namespace Settings
