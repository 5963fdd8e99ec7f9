#include "core/help/help.h"

#include "core/files/program_files.h"
#include "core/messages/messages.h"

namespace Help {

void HelpClicked(HelpDesk& desk, UserMessages::Messages& messages) {
  // Empty when the current folder is gone: the document cannot be there.
  const std::string path = ProgramFiles::HelpFilePath();
  if (path.empty()) {
    messages.ShowNotice(kFolderGoneLine1, kFolderGoneLine2);
    return;
  }
  switch (desk.Look(path)) {
    case HelpFile::Missing:
      messages.ShowNotice(kHelpMissingLine1, kHelpMissingLine2);
      return;
    case HelpFile::Unreadable:
      messages.ShowNotice(kHelpUnreadableLine1, kHelpUnreadableLine2);
      return;
    case HelpFile::PathTooLong:
      messages.ShowNotice(kPathTooLongLine1, kPathTooLongLine2);
      return;
    case HelpFile::Readable:
      break;
  }
  if (!desk.HasViewer(path)) {
    messages.ShowNotice(kNoViewerLine1, kNoViewerLine2);
    return;
  }
  desk.Open(path, [&messages] { messages.ShowNotice(kOpenFailedLine1, kOpenFailedLine2); });
}

}  // namespace Help
