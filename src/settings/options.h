// The settings record and its file "TovyV300.cfg" in the current folder.
//
// ReadConfig runs once at start: it reads the file, or creates it with the
// defaults when no file of that name exists. Each failing file step is shown
// as a file error (operation 0 create, 1 open, 2 read, 3 write, 4 close) and
// the program goes on with what the record then holds.
//
//   ReadConfig();                               // empty folder: file created
//   Extended tank = Config.TankSize1;           // 55
#pragma once

#include <cstdint>

#include "runtime/typed_file.h"
#include "settings/config_record.h"

namespace Options {

inline constexpr const char* kConfigFileName = "TovyV300.cfg";

// Module state: the one settings record (all zero until ReadConfig), the
// settings file, and whether the last checked file step failed.
extern TConfigRecord Config;
extern rtl::TypedFile ConfigFile;
extern bool IoErrorFlag;

// Fills Config from the file. A file that exists but cannot be opened is
// left untouched: "File Open Error" is shown and the defaults are used in
// memory only. Short files fill the start of the record, longer ones give
// their first 80 bytes; values are not validated.
void ReadConfig();

// Creates the file with the defaults; on a failed create the record keeps
// what it held.
void WriteDefaultConfig();

// Puts the default values into Config (the twelfth name byte and the
// reserved bytes keep what they held).
void SetDefaults(TConfigRecord& record);

// Tests the last file step: clears IoErrorFlag, and when IOResult() is not
// zero shows the file error of `operation` and sets IoErrorFlag.
void CheckIoResult(std::int32_t operation, std::int32_t flag);

}  // namespace Options
