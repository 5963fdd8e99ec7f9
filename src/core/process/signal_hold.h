// Holds back the signals that ask a program to end (SIGTERM, SIGHUP, SIGINT)
// for its lifetime, then acts on any that came: a save that has made a new
// file beside the settings file runs to its end, or removes that file, before
// the program goes.
//
//   {
//     SignalHold hold;   // a SIGTERM now is noted, not acted on
//     ...create, write, rename...
//   }                    // the SIGTERM ends the program here, as it would have
//
// Process-wide, so that no other thread's mask lets a signal through; a
// signal the program ignores stays ignored. Holds do not nest.
#pragma once

#include <signal.h>

namespace Runtime {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  struct sigaction previous_[3];
};

}  // namespace Runtime
