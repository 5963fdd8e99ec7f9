// Help: the help document "Tovyhelp.chm" of the current folder, opened with
// the desktop's viewer for it, or a message saying what is missing.
//
//   HelpBtnClick(desk);  // document and viewer there: desk.Open(".../Tovyhelp.chm")
//                        // no document: "No help file Tovyhelp.chm in this folder."
//                        //              "Start Odrey from the menu or copy it here."
//                        // no viewer:   "No viewer for CHM help files installed."
//                        //              "Install one: sudo apt install xchm"
#pragma once

#include <string>

namespace Options {

inline constexpr const char* kHelpMissingLine1 = "No help file Tovyhelp.chm in this folder.";
inline constexpr const char* kHelpMissingLine2 = "Start Odrey from the menu or copy it here.";
inline constexpr const char* kNoViewerLine1 = "No viewer for CHM help files installed.";
inline constexpr const char* kNoViewerLine2 = "Install one: sudo apt install xchm";

// What Help needs of the desktop. The program's one is DesktopHelpDesk()
// (help_desk.h); tests give a fake.
class HelpDesk {
 public:
  virtual ~HelpDesk() = default;
  virtual bool FileExists(const std::string& path) const = 0;
  // Whether a program is installed that opens a document like `path`.
  virtual bool HasViewer(const std::string& path) const = 0;
  // Asks the desktop to open the document; the answer is not looked at.
  virtual void Open(const std::string& path) = 0;
};

// The settings dialog's Help and the F1 key of both windows: the document is
// looked for first, then a viewer; the first one missing is named in the
// message dialog (ShowMess::ShowNotice) and nothing is opened.
void HelpBtnClick(HelpDesk& desk);

}  // namespace Options
