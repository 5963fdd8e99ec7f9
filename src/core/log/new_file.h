// New files beside a file, for the log and its exports: made whole under a
// name of their own, then moved or linked into the file's place.
#pragma once

#include <string>

namespace TripLog {

// Makes a new, empty file beside `path`, named `path`, `infix` and six
// letters or digits that no file there has ("TovyTrips.db.new-k3x9q2"),
// never through a link, with mode 0666 less the umask as any new file. Its
// descriptor, open for reading and writing, and its name in `name`; -1 with
// errno set when the folder refuses.
int CreateBeside(const std::string& path, const char* infix, std::string& name);

// Flushes the folder that holds `path`, so that a name just made, renamed
// or linked there outlives a power cut. Best effort: a folder that cannot
// be flushed is left as it is.
void SyncFolderOf(const std::string& path);

}  // namespace TripLog
