#include "runtime/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rtl {

namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int OpenExisting(const std::string& name, Handle& handle) override {
    return Open(name, O_RDWR, handle);
  }
  int Create(const std::string& name, Handle& handle) override {
    return Open(name, O_RDWR | O_CREAT | O_TRUNC, handle);
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
      const ssize_t n = ::read(handle, out + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < size) {
      const ssize_t n = ::write(handle, in + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return EIO;
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }
  int Flush(Handle handle) override { return ::fsync(handle) == 0 ? 0 : errno; }
  int Close(Handle handle) override { return ::close(handle) == 0 ? 0 : errno; }
  bool Exists(const std::string& name) override {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0;
  }
  int Replace(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  int Remove(const std::string& name) override { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

 private:
  static int Open(const std::string& name, int flags, Handle& handle) {
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
  }
};

FileSystem* current = nullptr;

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

FileSystem& CurrentFileSystem() {
  return current != nullptr ? *current : RealFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& fs) : previous_(current) {
  current = &fs;
}
ScopedFileSystem::~ScopedFileSystem() {
  current = previous_;
}

}  // namespace rtl
