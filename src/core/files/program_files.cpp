#include "core/files/program_files.h"

#include <filesystem>
#include <system_error>

namespace ProgramFiles {

namespace {

// The location panel's text when the current folder has no name: the system
// gives none once the folder was removed while the program runs in it.
constexpr const char* kFolderRemoved = "(the program's folder was removed)";
constexpr const char* kFolderUnnamed = "(the program's folder cannot be found)";

// The current folder as the file system's bytes; empty with `error` set when
// it has no name (removed: ENOENT).
std::string CurrentFolder(std::error_code& error) {
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

}  // namespace

std::string SettingsFilePath() {
  std::error_code error;
  const std::string folder = CurrentFolder(error);
  if (error) return error == std::errc::no_such_file_or_directory ? kFolderRemoved : kFolderUnnamed;
  return folder + "/" + kSettingsFileName;
}

// Empty when the current folder has no name: Help then names that, rather
// than looking for the document at "/".
std::string HelpFilePath() {
  std::error_code error;
  std::string folder = CurrentFolder(error);
  if (error) return {};
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + kHelpFileName;
}

}  // namespace ProgramFiles
