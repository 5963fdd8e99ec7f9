/*
 * Carries out the file steps with POSIX calls, turning each outcome into 0 or an errno value, and
 * holds the switch that puts another file system in their place. CurrentFileSystem gives the one
 * set by the innermost ScopedFileSystem, or else the single real instance. The replace steps build
 * on each other: links are resolved first, the new file is made in the target's own folder, and a
 * rename swaps it in.
 */
#include "runtime/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace rtl {

namespace {

constexpr int kMostLinks = 40;       // as the system itself follows
constexpr int kMostNameTries = 100;  // names taken by others before giving up

std::function<std::string()>& NameSource() {
  static std::function<std::string()> source;
  return source;
}

std::string RandomNamePart() {
  if (NameSource()) return NameSource()();
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  // Both bounds are inclusive: 62 letters and digits plus the closing zero make sizeof 63, so the
  // last index is 61, the "9".
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string part(6, ' ');
  for (char& c : part) c = kLetters[pick(generator)];
  return part;
}

// "conf/a.cfg" gives "conf", "/a.cfg" gives "/" and a bare "a.cfg" gives ".", so the result is
// never empty.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The refusal for something in a file's place that is not a regular file.
int NotARegularFile(mode_t mode) {
  return S_ISDIR(mode) ? EISDIR : ENXIO;
}

class PosixFileSystem final : public FileSystem {
 public:
  int OpenExisting(const std::string& name, Handle& handle) override {
    // A FIFO or device is turned away before it is opened: opening one for
    // reading and writing makes this program its own peer and a read waits
    // for ever. The second look closes the gap to a swap after the first.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return NotARegularFile(info.st_mode);
    // O_NONBLOCK keeps the open from waiting should a FIFO or device have taken the name since the
    // stat; it is cleared again once the file is known to be regular.
    const int fd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return NotARegularFile(info.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle = fd;
    return 0;
  }
  int Create(const std::string& name, Handle& handle) override {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    auto* out = static_cast<char*>(buffer);
    // One read may return fewer bytes than asked, so the loop goes on from `done` until the buffer
    // is full or the file ends; after an error `done` still tells what arrived.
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

  int ResolveLinks(const std::string& name, std::string& target) override {
    std::string path = name;
    // With 40 links, passes 0 to 39 follow one each and pass 40 finds the end; a 41st link runs
    // the loop out and gives ELOOP.
    for (int hop = 0; hop <= kMostLinks; ++hop) {
      struct stat info {};
      if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        target = path;  // the end of the chain, there or not
        return 0;
      }
      std::string link(4096, '\0');
      const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) return errno;
      // readlink cuts a long target without reporting it, so a completely filled buffer may hold
      // only part of the name and is refused.
      if (static_cast<std::size_t>(n) == link.size()) return ENAMETOOLONG;
      link.resize(static_cast<std::size_t>(n));
      const bool relative = link.empty() || link[0] != '/';
      // A relative target counts from the link's own folder: "conf/a" pointing to "../b" becomes
      // "conf/../b".
      path = relative && path.find('/') != std::string::npos ? FolderOf(path) + "/" + link : link;
    }
    return ELOOP;
  }

  int CheckWritable(const std::string& name) override {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(info.st_mode)) return NotARegularFile(info.st_mode);
    // Asking the system itself covers modes, owners, access lists and
    // read-only mounts alike; nothing is truncated or written.
    const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
  }

  int CreateUnique(const std::string& beside, Handle& handle, std::string& name) override {
    struct stat old {};
    const bool keep_mode = ::stat(beside.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
      const std::string candidate = beside + "." + RandomNamePart() + ".tmp";
      const int fd = ::open(candidate.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;  // someone's name: never touched
      if (fd < 0) return errno;
      // The umask reduces the mode given to open but not the one given to fchmod. The mask drops
      // the file type bits: 0100600 gives 0600.
      if (keep_mode) ::fchmod(fd, old.st_mode & 07777);
      handle = fd;
      name = candidate;
      return 0;
    }
    return EEXIST;
  }

  // rename works only within one file system, so `from` has to lie on the same one as `to`, as
  // CreateUnique's names do. A link at `to` would itself be replaced, hence ResolveLinks
  // beforehand.
  int Replace(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int SyncFolder(const std::string& name) override {
    const int fd = ::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int code = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder at all; nothing is lost there.
    if (code == EINVAL || code == EROFS) code = 0;
    ::close(fd);
    return code;
  }

  int Remove(const std::string& name) override { return ::unlink(name.c_str()) == 0 ? 0 : errno; }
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

// Scopes nest: each puts back what it found, so they must end in reverse order, and `fs` must
// outlive the scope and the typed files still open on it.
ScopedFileSystem::ScopedFileSystem(FileSystem& fs) : previous_(current) {
  current = &fs;
}
ScopedFileSystem::~ScopedFileSystem() {
  current = previous_;
}

void SetUniqueNameSource(std::function<std::string()> source) {
  NameSource() = std::move(source);
}

}  // namespace rtl
