// The names of the program's own files, looked for in the current folder.
#pragma once

#include <string>

namespace ProgramFiles {

// The settings file.
inline constexpr const char* kSettingsFileName = "TovyV300.cfg";
// The help document.
inline constexpr const char* kHelpFileName = "Tovyhelp.chm";

// The current folder, "/" and "TovyV300.cfg", as the settings dialog shows it; when the
// current folder is gone, "(the program's folder was removed)" instead.
std::string SettingsFilePath();
// The absolute path of "Tovyhelp.chm" in the current folder; empty when the
// current folder is gone.
std::string HelpFilePath();

}  // namespace ProgramFiles
