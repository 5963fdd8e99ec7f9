// The steps on a file that a file error names, shared by the stores that
// report them and the messages that show them.
#pragma once

namespace Runtime {

// The file step that failed: the first line of a file error.
enum class FileStep {
  Create,  // "File Create Error"
  Open,    // "File Open Error"
  Read,    // "File Read Error"
  Write,   // "File Write Error"
  Close,   // "File Close Error"; any value outside this list " Undefined Error."
};

}  // namespace Runtime
