// The desktop's side of Help, and the one call behind the settings dialog's
// Help button and the F1 key of both windows.
//
//   ShowHelp();  // opens ./Tovyhelp.chm, or says what is missing
#pragma once

#include "settings/help.h"

// Looks at the real folder and the installed applications; opens through
// OpenDocument (platform/desktop.h).
Options::HelpDesk& DesktopHelpDesk();

// Options::HelpBtnClick with the desktop's help desk.
void ShowHelp();
