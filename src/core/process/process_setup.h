// What the process needs before anything else runs, however it was started.
//
//   int main(int argc, char** argv) {
//     Runtime::PrepareProcess();   // first: before the command line, Qt or any file
//     ...
//   }
//
// Afterwards:
// - descriptors 0, 1 and 2 are open. A launcher may start the program with
//   one of them closed (`2>&-`); the next open would then take its number,
//   and what is written to stderr (a Qt warning) would go into the X
//   connection or the settings file. Each closed one is opened on /dev/null
//   (read and write, inherited by programs started from here); an open one
//   is left as it is.
// - SIGXFSZ no longer ends the program: a write past the file size limit
//   (`ulimit -f`) fails with EFBIG, a write error like any other. The signal
//   is caught by a handler that does nothing rather than ignored, so that a
//   program started from here (the help viewer) gets the default back at exec.
//
// Safe to call more than once. Where /dev/null cannot be opened (a bare
// chroot), a closed descriptor stays closed.
#pragma once

namespace Runtime {

void PrepareProcess();

}  // namespace Runtime
