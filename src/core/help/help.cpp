#include "core/help/help.h"

#include "core/messages/messages.h"
#include "core/settings/settings_editing.h"

namespace Options {

void HelpBtnClick(HelpDesk& desk) {
  // Empty when the current folder is gone: the document cannot be there.
  const std::string path = HelpFilePath();
  if (path.empty()) {
    ShowMess::ShowNotice(kFolderGoneLine1, kFolderGoneLine2);
    return;
  }
  switch (desk.Look(path)) {
    case HelpFile::Missing:
      ShowMess::ShowNotice(kHelpMissingLine1, kHelpMissingLine2);
      return;
    case HelpFile::Unreadable:
      ShowMess::ShowNotice(kHelpUnreadableLine1, kHelpUnreadableLine2);
      return;
    case HelpFile::Readable:
      break;
  }
  if (!desk.HasViewer(path)) {
    ShowMess::ShowNotice(kNoViewerLine1, kNoViewerLine2);
    return;
  }
  desk.Open(path, [] { ShowMess::ShowNotice(kOpenFailedLine1, kOpenFailedLine2); });
}

}  // namespace Options
