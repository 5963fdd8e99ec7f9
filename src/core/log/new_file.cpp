#include "core/log/new_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace TripLog {

int CreateBeside(const std::string& path, const char* infix, std::string& name) {
  static unsigned counter = 0;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The clock, the process and a count: two copies of the program, or a
    // parent and its fork, do not try the same names in step.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(::getpid()) << 24) ^
                              (static_cast<unsigned long long>(++counter) << 44);
    name = path + infix;
    for (int i = 0; i < 6; ++i) {
      name += kLetters[seed % 36];
      seed = seed / 36 * 0x9E3779B97F4A7C15ULL + static_cast<unsigned long long>(i);
    }
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace TripLog
