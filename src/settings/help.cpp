/*
 * Opens the help document only after both checks pass; a failing check shows its own two-line
 * notice and ends the click there.
 */
#include "settings/help.h"

#include "dialogs/show_mess.h"
#include "settings/opto_logic.h"

namespace Options {

void HelpBtnClick(HelpDesk& desk) {
  const std::string path = HelpFilePath();
  if (!desk.FileExists(path)) {
    ShowMess::ShowNotice(kHelpMissingLine1, kHelpMissingLine2);
    return;
  }
  if (!desk.HasViewer(path)) {
    ShowMess::ShowNotice(kNoViewerLine1, kNoViewerLine2);
    return;
  }
  desk.Open(path);
}

}  // namespace Options
