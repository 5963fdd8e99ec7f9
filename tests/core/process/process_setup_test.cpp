// The process as a launcher may hand it over: each case runs in a child of
// its own, which changes its descriptors or limits, calls PrepareProcess and
// writes what it then finds to a pipe.
#include "core/process/process_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct ChildResult {
  bool exited = false;  // false: ended by a signal
  int code = 0;         // exit code, or the signal
  std::string report;   // what the child wrote
};

// Runs `body` in a child process; `body` writes its report to the descriptor
// it is given (opened before anything is closed, so it is above 2).
ChildResult RunChild(const std::function<void(int report)>& body) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  ChildResult result;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.report.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

void Write(int fd, const std::string& text) {
  if (write(fd, text.data(), text.size()) < 0) _exit(3);
}

// "fd2=/dev/null rw inherited", or "fd2=closed".
std::string Describe(int fd) {
  const std::string name = "fd" + std::to_string(fd) + "=";
  const int flags = fcntl(fd, F_GETFD);
  if (flags == -1) return name + "closed";
  char target[256] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  if (readlink(link.c_str(), target, sizeof target - 1) < 0) return name + "unreadable";
  const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
  return name + target + (mode == O_RDWR ? " rw" : " not-rw") +
         ((flags & FD_CLOEXEC) != 0 ? " cloexec" : " inherited");
}

ino_t Inode(int fd) {
  struct stat status = {};
  return fstat(fd, &status) == 0 ? status.st_ino : 0;
}

TEST(PrepareProcessTest, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  const ChildResult child = RunChild([](int report) {
    close(0);
    close(1);
    close(2);
    Runtime::PrepareProcess();
    // The next open, as the X connection or the settings file would be.
    const int next = open("/proc/self/exe", O_RDONLY);
    Write(report, Describe(0) + "\n" + Describe(1) + "\n" + Describe(2) + "\n" +
                      "next open above 2: " + (next > 2 ? "yes" : "no") + "\n");
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.code;
  EXPECT_EQ(child.report,
            "fd0=/dev/null rw inherited\n"
            "fd1=/dev/null rw inherited\n"
            "fd2=/dev/null rw inherited\n"
            "next open above 2: yes\n");
}

TEST(PrepareProcessTest, OnlyStandardErrorClosedIsOpenedAndTheOthersKept) {
  // As `2>&-`: stdin and stdout stay the pipes they were.
  const ChildResult child = RunChild([](int report) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) _exit(4);
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(2);
    const ino_t stdin_before = Inode(0);
    const ino_t stdout_before = Inode(1);
    Runtime::PrepareProcess();
    const ino_t stdin_after = Inode(0);
    const ino_t stdout_after = Inode(1);
    Write(report, std::string("stdin kept: ") + (stdin_after == stdin_before ? "yes" : "no") +
                      ", stdout kept: " + (stdout_after == stdout_before ? "yes" : "no") + ", " +
                      Describe(2) + "\n");
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.code;
  EXPECT_EQ(child.report, "stdin kept: yes, stdout kept: yes, fd2=/dev/null rw inherited\n");
}

TEST(PrepareProcessTest, AWritePastTheFileSizeLimitFailsWithEfbig) {
  char folder[] = "/tmp/process_setup_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/big";
  const ChildResult child = RunChild([&file](int report) {
    const rlimit none{0, RLIM_INFINITY};  // ulimit -f 0
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(5);
    Runtime::PrepareProcess();
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) _exit(6);
    const ssize_t written = write(fd, "x", 1);
    const int error = errno;
    Write(report, "written " + std::to_string(written) +
                      (written < 0 && error == EFBIG ? ", EFBIG\n" : ", other error\n"));
  });
  unlink(file.c_str());
  rmdir(folder);
  ASSERT_TRUE(child.exited) << "ended by signal " << child.code;
  EXPECT_EQ(child.report, "written -1, EFBIG\n");
}

TEST(PrepareProcessTest, AProgramStartedAfterwardsGetsTheDefaultForSigxfsz) {
  // A handler, not "ignored": an ignored signal would stay ignored in the
  // help viewer and every other program started from here.
  const ChildResult child = RunChild([](int report) {
    signal(SIGXFSZ, SIG_DFL);
    Runtime::PrepareProcess();
    dup2(report, 1);
    // Bit 25 (SIGXFSZ) of the ignored set in the new program's status.
    execl("/bin/sh", "sh", "-c",
          "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status);"
          " [ $(( 0x$mask >> 24 & 1 )) = 1 ] && echo ignored || echo default",
          static_cast<char*>(nullptr));
    _exit(7);
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.code;
  EXPECT_EQ(child.report, "default\n");
}

}  // namespace
