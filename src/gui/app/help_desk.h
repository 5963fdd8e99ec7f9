// The desktop's side of Help, and the one call behind the settings dialog's
// Help button and the F1 key of both windows.
//
//   ShowHelp(messages);  // opens the pages beside ./Tovyhelp.chm (Tovyhelp/index.html)
//                        // in the browser, or ./Tovyhelp.chm, or says in
//                        // `messages` what is wrong
#pragma once

#include <functional>

#include "core/help/help.h"

// Looks at the real folder (by the path's bytes, without blocking) and the
// installed applications (a browser for the pages, a CHM viewer for the
// document); opens through OpenDocument (gui/app/desktop_services.h).
// While the opener it started last is still running (xdg-open waiting for
// the viewer it started: the help is open), Open starts nothing and says
// nothing; once that opener has ended, it opens the document again.
Help::HelpDesk& DesktopHelpDesk();

// Help::HelpClicked with the desktop's help desk; `messages` must live as
// long as the program, as an opener may fail late.
void ShowHelp(UserMessages::Messages& messages);

// The property that marks the message dialog, so that the desk can wait for
// it without knowing the windows.
inline constexpr char kMessageDialogProperty[] = "tovycalc_message_dialog";

// Runs `notice` now, or, while the message dialog (the top-level widget
// with kMessageDialogProperty set) is showing (a question the
// user has not answered yet, say), once it has closed and no other message
// took its place: an opener's failure arrives at any time, and must not
// change the texts or the answer of a message that is up.
void WhenNoMessageShows(std::function<void()> notice);
