#include "core/help/help.h"

#include "core/messages/messages.h"
#include "core/settings/settings_editing.h"

namespace Settings {

void HelpClicked(HelpDesk& desk) {
  // Empty when the current folder is gone: the document cannot be there.
  const std::string path = HelpFilePath();
  if (path.empty()) {
    UserMessages::ShowNotice(kFolderGoneLine1, kFolderGoneLine2);
    return;
  }
  switch (desk.Look(path)) {
    case HelpFile::Missing:
      UserMessages::ShowNotice(kHelpMissingLine1, kHelpMissingLine2);
      return;
    case HelpFile::Unreadable:
      UserMessages::ShowNotice(kHelpUnreadableLine1, kHelpUnreadableLine2);
      return;
    case HelpFile::Readable:
      break;
  }
  if (!desk.HasViewer(path)) {
    UserMessages::ShowNotice(kNoViewerLine1, kNoViewerLine2);
    return;
  }
  desk.Open(path, [] { UserMessages::ShowNotice(kOpenFailedLine1, kOpenFailedLine2); });
}

}  // namespace Settings
