#include "core/help/help.h"

#include <string>

#include "core/files/program_files.h"
#include "core/messages/messages.h"

namespace Help {

namespace {

// The pages' index in the folder of `real_document`; empty without one.
//   PagesBeside("/usr/share/tovycalc/Tovyhelp.chm") == "/usr/share/tovycalc/Tovyhelp/index.html"
std::string PagesBeside(const std::string& real_document) {
  const std::string::size_type slash = real_document.rfind('/');
  if (slash == std::string::npos) return {};
  return real_document.substr(0, slash + 1) + kPagesIndex;
}

}  // namespace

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
  // A screen reader reads the pages in a browser; the CHM viewers show their
  // page as a picture to it.
  const std::string pages = PagesBeside(desk.RealPath(path));
  const bool pages_there = !pages.empty() && desk.Look(pages) == HelpFile::Readable;
  if (pages_there && desk.HasViewer(pages)) {
    desk.Open(pages, [&messages] { messages.ShowNotice(kPagesFailedLine1, kPagesFailedLine2); });
    return;
  }
  if (!desk.HasViewer(path)) {
    if (pages_there) {
      messages.ShowNotice(kNoBrowserLine1, kNoBrowserLine2);
    } else {
      messages.ShowNotice(kNoViewerLine1, kNoViewerLine2);
    }
    return;
  }
  desk.Open(path, [&messages] { messages.ShowNotice(kOpenFailedLine1, kOpenFailedLine2); });
}

}  // namespace Help
