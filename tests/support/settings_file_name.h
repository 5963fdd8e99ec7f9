// The settings file's name in the current folder, written out by hand so
// that a test checks the name the program uses rather than repeating it:
//
//   WriteBytes(kSettingsFile, bytes);        // the file a start reads
//   work / kSettingsFile                     // the same name in another folder
//
// Plain C++ only, for tests that run the program as another process too.
#pragma once

#include <filesystem>

namespace TestingSupport {

inline const std::filesystem::path kSettingsFile = "TovyV300.cfg";

}  // namespace TestingSupport
