#include "core/process/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace Runtime {

namespace {

void OpenOnDevNullWhenClosed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  // Not close-on-exec: a standard descriptor is passed on to what we start.
  const int null = open("/dev/null", O_RDWR);  // NOLINT: inherited on purpose
  // open takes the lowest free number, which is fd when those below it are
  // open; moved there should it not be.
  if (null == -1 || null == fd) return;
  dup2(null, fd);
  close(null);
}

// The write that passed the limit has failed with EFBIG: nothing to do here.
void FileTooLarge(int) {}

}  // namespace

void PrepareProcess() {
  // In order: with 0 and 2 closed, the first open takes 0, the second 2.
  for (int fd = 0; fd <= 2; ++fd) OpenOnDevNullWhenClosed(fd);

  struct sigaction action {};
  action.sa_handler = FileTooLarge;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace Runtime
