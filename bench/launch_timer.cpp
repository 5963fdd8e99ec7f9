// Starts a program under the current X display and reports, one line each
// run, the milliseconds from launch until its first top-level window is
// mapped, and its peak resident memory in KiB once that window has settled:
//   launch_timer RUNS SETTLE_MS PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next MapNotify of a child of the root window; false on timeout.
bool WaitForMap(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: launch_timer RUNS SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const int settle_ms = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execv(argv[3], argv + 3);
      _exit(127);
    }
    const bool mapped = WaitForMap(display, start + std::chrono::seconds(20));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XSync(display, True);  // drop the events of this run
    if (!mapped) {
      std::fprintf(stderr, "run %d: no window mapped\n", run);
      return 1;
    }
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
