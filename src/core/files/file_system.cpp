#include "core/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <utility>

#include "core/base/replaceable.h"

namespace Runtime {

namespace {

constexpr int kMostLinks = 40;       // as the system itself follows
constexpr int kMostNameTries = 100;  // names taken by others before giving up
constexpr std::size_t kUniquePartLength = 6;
constexpr const char kAsideSuffix[] = ".tmp";     // a new file on its way in
constexpr const char kKeepsakeSuffix[] = ".old";  // old bytes kept for the user
constexpr const char kUniqueLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct NameSourceHook;
auto& NameSource() {
  return Runtime::Replaceable<NameSourceHook, std::string()>();
}

std::string RandomNamePart() {
  if (NameSource()) return NameSource()();
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kUniqueLetters - 2);
  std::string part(kUniquePartLength, ' ');
  for (char& c : part) c = kUniqueLetters[pick(generator)];
  return part;
}

// The parts of a path between slashes; empty parts and "." left out.
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

// The refusal for something in a file's place that is not a regular file.
int NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISLNK(mode)) return ELOOP;
  return ENXIO;
}

// Whether this program may follow a link of `owner`: its own, or root's.
bool TrustedLinkOwner(uid_t owner) {
  return owner == ::geteuid() || owner == 0;
}

// What a new file's permissions are cut by, read without changing it (umask()
// would set it, for a moment, for every thread).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

// An extended attribute's names and values (access lists among them).
using Attributes = std::map<std::string, std::string>;

// How often a list or value is asked for again when it grew in between.
constexpr int kMostAttributeTries = 8;

// Reads every extended attribute this user can see through `list` and `get`
// (the listxattr and getxattr of one file), with buffers that grow to what
// they hold. A file system without extended attributes has none.
template <class List, class Get>
int ReadAttributes(const List& list, const Get& get, Attributes& attributes) {
  attributes.clear();
  std::string names;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kMostAttributeTries) return ERANGE;
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    names.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : list(names.data(), names.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return errno;
    names.resize(static_cast<std::size_t>(got));
    break;
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.empty()) continue;
    std::string value;
    for (int attempt = 0;; ++attempt) {
      if (attempt == kMostAttributeTries) return ERANGE;
      const ssize_t size = get(name.c_str(), nullptr, 0);
      if (size < 0 && errno == ENODATA) break;  // removed in between
      if (size < 0) return errno;
      value.assign(static_cast<std::size_t>(size), '\0');
      const ssize_t got = size == 0 ? 0 : get(name.c_str(), value.data(), value.size());
      if (got < 0 && errno == ERANGE) continue;
      if (got < 0 && errno == ENODATA) break;
      if (got < 0) return errno;
      value.resize(static_cast<std::size_t>(got));
      attributes[name] = std::move(value);
      break;
    }
  }
  return 0;
}

// The extended attributes of the open file `fd`.
int AttributesOf(int fd, Attributes& attributes) {
  return ReadAttributes([fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
                        [fd](const char* attribute, void* value, std::size_t size) {
                          return ::fgetxattr(fd, attribute, value, size);
                        },
                        attributes);
}

// The set-user-ID and set-group-ID bits. Changing a file's group takes them
// away, root's too, and so does a write of a user without the privilege to
// keep them (an ordinary user): a file that is to have them gets them after
// both, and after its last write.
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
// The extended attribute that holds a file's access list.
constexpr const char kAccessList[] = "system.posix_acl_access";

// `attributes` without the access list.
Attributes WithoutAccessList(Attributes attributes) {
  attributes.erase(kAccessList);
  return attributes;
}

// Gives the new file `fd` exactly the group, permissions and extended
// attributes (`attributes`, read from the old file) of the old file `old`,
// and checks that it has them: kOldAccessNotCarried when any of it cannot be
// given. Attributes the file got from elsewhere (an access list inherited
// from the folder's default list) are taken away first. With `owner_only`
// the file stays its owner's alone: the group's and others' permissions are
// left out of its mode, and the old access list, which would open it to the
// users it names, waits for a second call without `owner_only`.
int CarryOldAccess(int fd, const struct stat& old, const Attributes& attributes, bool owner_only) {
  // The group first: changing it takes the set-ID bits away, which the mode
  // then gives back. A group the user is not in is refused.
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return kOldAccessNotCarried;
  Attributes given;
  if (AttributesOf(fd, given) != 0) return kOldAccessNotCarried;
  for (const auto& entry : given) {
    if (attributes.count(entry.first) == 0 && ::fremovexattr(fd, entry.first.c_str()) != 0) {
      return kOldAccessNotCarried;
    }
  }
  for (const auto& [attribute, value] : attributes) {
    if (owner_only && attribute == kAccessList) continue;
    if (::fsetxattr(fd, attribute.c_str(), value.data(), value.size(), 0) != 0) {
      return kOldAccessNotCarried;
    }
  }
  const mode_t mode = old.st_mode & (owner_only ? 07700 : 07777);
  if (::fchmod(fd, mode) != 0) return kOldAccessNotCarried;
  // What the file now has, not what was asked for: the system may drop a
  // set-group-ID bit or keep an attribute without a word.
  struct stat made {};
  if (::fstat(fd, &made) != 0 || made.st_gid != old.st_gid || (made.st_mode & 07777) != mode) {
    return kOldAccessNotCarried;
  }
  if (AttributesOf(fd, given) != 0) return kOldAccessNotCarried;
  if (owner_only ? WithoutAccessList(given) != WithoutAccessList(attributes)
                 : given != attributes) {
    return kOldAccessNotCarried;
  }
  return 0;
}

// Creates a new file, readable and writable by its owner alone, under the
// name `beside` + "." + six letters or digits + `suffix` that nothing had.
int CreateUniquelyNamed(int folder, const std::string& beside, const char* suffix, int& fd,
                        std::string& name) {
  for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
    const std::string candidate = beside + "." + RandomNamePart() + suffix;
    fd = ::openat(folder, candidate.c_str(),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;  // someone's name: never touched
    if (fd < 0) return errno;
    name = candidate;
    return 0;
  }
  return EEXIST;
}

// The text of the link open as `fd` (the `links`-th of a walk), if this
// program may follow it.
int ReadTrustedLink(int fd, const struct stat& info, int links, std::string& text) {
  if (!TrustedLinkOwner(info.st_uid)) return EACCES;
  if (links > kMostLinks) return ELOOP;
  text.assign(4096, '\0');
  const ssize_t n = ::readlinkat(fd, "", text.data(), text.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;
  text.resize(static_cast<std::size_t>(n));
  return text.empty() ? ENOENT : 0;
}

// The facts of a file from its status.
FileFacts FactsOf(const struct stat& info) {
  FileFacts facts;
  facts.kind = S_ISREG(info.st_mode)   ? FileFacts::Kind::Regular
               : S_ISDIR(info.st_mode) ? FileFacts::Kind::Folder
               : S_ISLNK(info.st_mode) ? FileFacts::Kind::Link
                                       : FileFacts::Kind::Other;
  facts.mine = info.st_uid == ::geteuid();
  facts.links = info.st_nlink;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.modified = info.st_mtim.tv_sec;
  return facts;
}

class PosixFileSystem final : public FileSystem {
 public:
  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    if (name.empty()) return ENOENT;
    std::deque<std::string> parts = PartsOf(name);
    int current = ::open(name[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (current < 0) return errno;
    const auto fail = [&current](int code) {
      ::close(current);
      return code;
    };
    int links = 0;
    for (;;) {
      if (parts.empty()) return fail(EISDIR);  // the name ends in a folder
      const std::string part = std::move(parts.front());
      parts.pop_front();
      const bool last = parts.empty();
      if (part == "..") {
        if (last) return fail(EISDIR);
        const int up = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (up < 0) return fail(errno);
        ::close(current);
        current = up;
        continue;
      }
      // The link itself is opened, so that its owner and its text are read
      // from the one link, not from whatever takes its name in between.
      const int fd = ::openat(current, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT && last) {
          leaf = part;
          break;
        }
        return fail(errno);
      }
      struct stat info {};
      if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
      }
      if (S_ISLNK(info.st_mode)) {
        std::string text;
        const int code = ReadTrustedLink(fd, info, ++links, text);
        ::close(fd);
        if (code != 0) return fail(code);
        if (text[0] == '/') {
          const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
          if (root < 0) return fail(errno);
          ::close(current);
          current = root;
        }
        // A relative link goes on from the folder that holds it.
        std::deque<std::string> more = PartsOf(text);
        parts.insert(parts.begin(), more.begin(), more.end());
        continue;
      }
      if (last) {
        ::close(fd);
        leaf = part;
        break;
      }
      if (!S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail(ENOTDIR);
      }
      ::close(current);
      current = fd;
    }
    // Held for reading where allowed, so that it can be synced.
    const int readable = ::openat(current, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
      ::close(current);
      current = readable;
    }
    folder = current;
    return 0;
  }

  void ReleaseFolder(Handle folder) override { ::close(folder); }

  int Examine(Handle folder, const std::string& name, FileFacts& facts) override {
    facts = FileFacts{};
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? 0 : errno;
    }
    facts = FactsOf(info);
    return 0;
  }

  int ExamineOpen(Handle handle, FileFacts& facts) override {
    facts = FileFacts{};
    struct stat info {};
    if (::fstat(handle, &info) != 0) return errno;
    facts = FactsOf(info);
    return 0;
  }

  int Duplicate(Handle handle, Handle& copy) override {
    const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return errno;
    copy = fd;
    return 0;
  }

  int ListFolder(Handle folder, std::vector<std::string>& names) override {
    names.clear();
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      const int code = errno;
      ::close(fd);
      return code;
    }
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return 0;
  }

  int OpenExisting(Handle folder, const std::string& name, Handle& handle) override {
    return OpenRegular(folder, name, O_RDWR, handle);
  }

  int Create(Handle folder, const std::string& name, Handle& handle) override {
    const int fd = ::openat(folder, name.c_str(),
                            O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
  }

  int OpenInPlace(Handle folder, const std::string& name, Handle& handle) override {
    // A file this user may write but not read can still be replaced whole.
    const int code = OpenRegular(folder, name, O_RDWR, handle);
    return code == EACCES ? OpenRegular(folder, name, O_WRONLY, handle) : code;
  }

  int Seek(Handle handle, std::uint64_t offset) override {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return EINVAL;
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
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

  int Truncate(Handle handle, std::uint64_t size) override {
    return ::ftruncate(handle, static_cast<off_t>(size)) == 0 ? 0 : errno;
  }
  int Flush(Handle handle) override { return ::fsync(handle) == 0 ? 0 : errno; }
  int Close(Handle handle) override { return ::close(handle) == 0 ? 0 : errno; }

  int CreateUnique(Handle folder, const std::string& beside, Handle old_file, Handle& handle,
                   std::string& name) override {
    struct stat old {};
    const bool has_old = old_file >= 0;
    if (has_old && ::fstat(old_file, &old) != 0) return errno;
    Attributes attributes;
    if (has_old && AttributesOf(old_file, attributes) != 0) return kOldAccessNotCarried;
    int fd = -1;
    std::string made;
    if (const int code = CreateUniquelyNamed(folder, beside, kAsideSuffix, fd, made); code != 0) {
      return code;
    }
    // Private until here; now the old file's access, or a new file's. One
    // with set-ID bits stays private, with those bits, while it is written:
    // the write takes them away again, and FinishUnique gives the rest.
    int code = 0;
    if (has_old) {
      code = CarryOldAccess(fd, old, attributes, (old.st_mode & kSetIdBits) != 0);
    } else if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
      code = errno;
    }
    if (code != 0) {
      ::unlinkat(folder, made.c_str(), 0);
      ::close(fd);
      return code;
    }
    handle = fd;
    name = made;
    return 0;
  }

  int FinishUnique(Handle old_file, Handle handle) override {
    struct stat made {};
    if (::fstat(handle, &made) != 0) return errno;
    // A file open to others got its whole access at its creation: only a
    // file that was kept private while written may be given set-ID bits.
    if ((made.st_mode & 077) != 0) return 0;
    if (old_file < 0) return 0;  // nothing to carry: it stays private
    struct stat old {};
    if (::fstat(old_file, &old) != 0) return errno;
    if (made.st_gid == old.st_gid && (made.st_mode & 07777) == (old.st_mode & 07777)) return 0;
    Attributes attributes;
    if (AttributesOf(old_file, attributes) != 0) return kOldAccessNotCarried;
    return CarryOldAccess(handle, old, attributes, false);
  }

  int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                     std::string& name) override {
    return CreateUniquelyNamed(folder, beside, kKeepsakeSuffix, handle, name);
  }

  int Replace(Handle folder, const std::string& from, const std::string& to,
              Handle old_file) override {
    if (old_file < 0) {
      // Nothing was there: a file that came since is someone else's.
      if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
      if (errno == EEXIST) return kNameTakenOver;
      if (errno != EINVAL && errno != ENOSYS) return errno;
      // A file system without the flag: look, then rename.
      struct stat there {};
      if (::fstatat(folder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) return kNameTakenOver;
      if (errno != ENOENT) return errno;
    } else {
      // The name is looked up again here, so it is checked to lead to the
      // file examined; a rename over it after this look is another member's
      // own doing, as any later rename would be.
      struct stat old {
      }, there{};
      if (::fstat(old_file, &old) != 0) return errno;
      if (::fstatat(folder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? kNameTakenOver : errno;
      }
      if (there.st_dev != old.st_dev || there.st_ino != old.st_ino) return kNameTakenOver;
    }
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
  }

  int SyncFolder(Handle folder) override {
    if (::fsync(folder) == 0) return 0;
    // Some file systems cannot sync a folder at all, and a folder this user
    // may only pass through cannot be opened to sync: nothing is lost there.
    return errno == EINVAL || errno == EROFS || errno == EBADF ? 0 : errno;
  }

  int Remove(Handle folder, const std::string& name) override {
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : errno;
  }

 private:
  // Opens a regular file, never a link; a FIFO or device is turned away
  // before it is opened, as opening one can wait for a peer or act on the
  // device, and the second look closes the gap to a swap after the first.
  static int OpenRegular(Handle folder, const std::string& name, int access, Handle& handle) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return NotARegularFile(info.st_mode);
    const int fd =
        ::openat(folder, name.c_str(), access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return NotARegularFile(info.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

void SetUniqueNameSource(std::function<std::string()> source) {
  NameSource() = std::move(source);
}

namespace {

bool IsNameBeside(const std::string& name, const std::string& beside, const std::string& tail) {
  if (name.size() != beside.size() + 1 + kUniquePartLength + tail.size()) return false;
  if (name.compare(0, beside.size(), beside) != 0 || name[beside.size()] != '.') return false;
  if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return false;
  const std::string part = name.substr(beside.size() + 1, kUniquePartLength);
  return part.find_first_not_of(kUniqueLetters) == std::string::npos;
}

}  // namespace

bool IsUniqueNameBeside(const std::string& name, const std::string& beside) {
  return IsNameBeside(name, beside, kAsideSuffix);
}

bool IsKeepsakeNameBeside(const std::string& name, const std::string& beside) {
  return IsNameBeside(name, beside, kKeepsakeSuffix);
}

}  // namespace Runtime
