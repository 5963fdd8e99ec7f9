/*
 * Turns arriving signals into flags while a hold lives; the destructor restores the old actions,
 * then raises each flagged signal once.
 */
#include "core/process/signal_hold.h"

#include <csignal>
#include <cstddef>

namespace Runtime {

namespace {

constexpr int kHeld[3] = {SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t arrived[3] = {0, 0, 0};

void NoteArrival(int signal) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (kHeld[i] == signal) arrived[i] = 1;
  }
}

}  // namespace

SignalHold::SignalHold() {
  struct sigaction note {};
  note.sa_handler = NoteArrival;
  note.sa_flags = SA_RESTART;
  sigemptyset(&note.sa_mask);
  for (std::size_t i = 0; i < 3; ++i) {
    arrived[i] = 0;
    sigaction(kHeld[i], &note, &previous_[i]);
    // An ignored signal noted just before this is raised later under SIG_IGN, to no effect.
    if (previous_[i].sa_handler == SIG_IGN) sigaction(kHeld[i], &previous_[i], nullptr);
  }
}

SignalHold::~SignalHold() {
  // Restored before any raise, which under NoteArrival would only set the flag again.
  for (std::size_t i = 0; i < 3; ++i) sigaction(kHeld[i], &previous_[i], nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    if (arrived[i] != 0) {
      arrived[i] = 0;
      raise(kHeld[i]);
    }
  }
}

}  // namespace Runtime
