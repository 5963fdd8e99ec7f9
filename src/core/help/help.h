// Help: the help of the folder the program runs in, "Tovyhelp.chm", opened
// as HTML pages in the desktop's web browser when the folder "Tovyhelp"
// beside the document holds them (its index.html), since screen readers read
// a browser's page and no CHM viewer's; with the desktop's CHM viewer
// otherwise, or when no browser is installed. "Beside" is where the document
// really is: for a link named Tovyhelp.chm (as the launcher makes to the
// installed help), the folder of the file it leads to. Else a message says
// what is wrong.
//
//   HelpClicked(desk, messages);  // pages and browser there: desk.Open(".../Tovyhelp/index.html")
//                        // document and viewer there: desk.Open(".../Tovyhelp.chm")
//                        // no document: "No help file Tovyhelp.chm in this folder."
//                        //              "Start Odrey from the menu or copy it here."
//                        // no viewer:   "No viewer for CHM help files installed."
//                        //              "Install one: sudo apt install xchm"
//                        // pages, but neither browser nor CHM viewer:
//                        //              "No web browser or CHM viewer installed."
//                        //              "Install one: sudo apt install chromium"
//                        // unreadable:  "Tovyhelp.chm in this folder cannot be read."
//                        // opener failed (now or later):
//                        //              "The CHM viewer could not open Tovyhelp.chm."
//                        // browser failed (now or later):
//                        //              "The web browser could not open the help."
//                        //              "Open Tovyhelp.chm with a CHM viewer instead."
//                        // folder gone: "The folder Odrey runs in was removed."
//                        // path too long for the system (over PATH_MAX):
//                        //              "Folder path too long to open Tovyhelp.chm."
//                        //              "Start Odrey from a folder with a shorter path."
//
// The path is the file system's bytes, as the current folder gives them: a
// folder whose name is not UTF-8 works like any other.
#pragma once

#include <functional>
#include <string>

#include "core/messages/messages.h"

namespace Help {

inline constexpr const char* kHelpMissingLine1 = "No help file Tovyhelp.chm in this folder.";
inline constexpr const char* kHelpMissingLine2 = "Start Odrey from the menu or copy it here.";
inline constexpr const char* kNoViewerLine1 = "No viewer for CHM help files installed.";
inline constexpr const char* kNoViewerLine2 = "Install one: sudo apt install xchm";
inline constexpr const char* kHelpUnreadableLine1 = "Tovyhelp.chm in this folder cannot be read.";
inline constexpr const char* kHelpUnreadableLine2 = "Make it readable: chmod a+r Tovyhelp.chm";
inline constexpr const char* kOpenFailedLine1 = "The CHM viewer could not open Tovyhelp.chm.";
inline constexpr const char* kOpenFailedLine2 = "See why in a terminal: xdg-open Tovyhelp.chm";
inline constexpr const char* kFolderGoneLine1 = "The folder Odrey runs in was removed.";
inline constexpr const char* kFolderGoneLine2 = "Start Odrey again from the menu.";
inline constexpr const char* kPathTooLongLine1 = "Folder path too long to open Tovyhelp.chm.";
inline constexpr const char* kPathTooLongLine2 = "Start Odrey from a folder with a shorter path.";
inline constexpr const char* kNoBrowserLine1 = "No web browser or CHM viewer installed.";
inline constexpr const char* kNoBrowserLine2 = "Install one: sudo apt install chromium";
inline constexpr const char* kPagesFailedLine1 = "The web browser could not open the help.";
inline constexpr const char* kPagesFailedLine2 = "Open Tovyhelp.chm with a CHM viewer instead.";

// The help's HTML pages, by their first page's path from the folder the
// document is in.
inline constexpr const char* kPagesIndex = "Tovyhelp/index.html";

// What is found under the document's name. Only a regular file (or a link
// to one) is the document: a folder, FIFO or device of that name counts as
// no document, and is never opened. PathTooLong: the system refuses the
// path itself (ENAMETOOLONG, a current folder deeper than PATH_MAX), so
// whatever is there can be neither looked at nor handed to a viewer by name.
enum class HelpFile { Readable, Missing, Unreadable, PathTooLong };

// What Help needs of the desktop. The program's one is DesktopHelpDesk()
// (help_desk.h); tests give a fake.
class HelpDesk {
 public:
  virtual ~HelpDesk() = default;
  // Never blocks, whatever the name leads to.
  virtual HelpFile Look(const std::string& path) const = 0;
  // Whether a program is installed that opens a document like `path`.
  virtual bool HasViewer(const std::string& path) const = 0;
  // The path of the file `path` names, every symbolic link on the way
  // followed ("/usr/share/tovycalc/Tovyhelp.chm" for a link to it); empty
  // when it cannot be found. Never blocks, whatever the name leads to.
  virtual std::string RealPath(const std::string& path) const = 0;
  // Asks the desktop to open the document. `failed` is called once, at once
  // or when the opener has ended, if the opener could not be started or
  // reports that it failed; never when it succeeded. A desk may start
  // nothing (and never call `failed`) while the viewer it opened is still
  // running.
  virtual void Open(const std::string& path, std::function<void()> failed) = 0;
};

// The settings dialog's Help and the F1 key of both windows. A current
// folder that was removed is named first (nothing is looked up at "/"), then
// the document, then the viewer: the first one wrong is named in the message
// dialog (Messages::ShowNotice) and nothing is opened. Once the document is
// readable, the pages beside its real file are opened instead when their
// index is readable and a browser is installed; pages that are missing or
// cannot be read are passed over for the document. An opener that fails is
// named there too, when it says so; `messages` must outlive the opener.
void HelpClicked(HelpDesk& desk, UserMessages::Messages& messages);

}  // namespace Help
