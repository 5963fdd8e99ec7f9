// Files held in memory, for feeding the settings reader any bytes and for
// faults a disk cannot be made to show on demand (a file that vanishes
// between open and read).
#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/files/file_system.h"

namespace TestingSupport {

// Content is kept by name, and an open handle holds only a name and a position. Handles on one
// name therefore see each other's writes, and after a rename or removal a handle looks its old
// name up again, where a real descriptor would stay with its inode. Seek, Read and Write throw on
// a handle that is not open, while Close gives EBADF.
class MemoryFileSystem final : public Runtime::FileSystem {
 public:
  std::map<std::string, std::vector<unsigned char>> files;
  // Only Read looks at this; the entry stays in `files`, so ExamineOpen still finds it.
  bool vanish_after_open = false;  // the file is gone once opened: reads fail

  // One folder: names are the file names themselves.
  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    folder = 0;
    leaf = name;
    return 0;
  }
  void ReleaseFolder(Handle) override {}
  int Examine(Handle, const std::string& name, Runtime::FileFacts& facts) override {
    facts = {};
    auto it = files.find(name);
    // A missing file is no error: the code is 0 and the facts keep their default values.
    if (it == files.end()) return 0;
    facts.kind = Runtime::FileFacts::Kind::Regular;
    facts.mine = true;
    facts.links = 1;
    facts.size = it->second.size();
    return 0;
  }
  int ListFolder(Handle, std::vector<std::string>& names) override {
    names.clear();
    for (const auto& entry : files) names.push_back(entry.first);
    return 0;
  }
  int OpenExisting(Handle, const std::string& name, Handle& handle) override {
    if (!files.count(name)) return ENOENT;
    return OpenAs(name, false, handle);
  }
  int Create(Handle, const std::string& name, Handle& handle) override {
    // Adds the name if it is new and empties it if it exists.
    files[name].clear();
    return OpenAs(name, true, handle);
  }
  int OpenInPlace(Handle, const std::string& name, Handle& handle) override {
    if (!files.count(name)) return ENOENT;
    return OpenAs(name, true, handle);
  }
  int ExamineOpen(Handle handle, Runtime::FileFacts& facts) override {
    return Examine(0, open_.at(handle).name, facts);
  }
  int Duplicate(Handle handle, Handle& copy) override {
    // The copy starts at position 0 and moves on its own, unlike a POSIX dup, which shares the
    // offset.
    return OpenAs(open_.at(handle).name, true, copy);
  }
  int Seek(Handle handle, std::uint64_t offset) override {
    open_.at(handle).position = offset;
    return 0;
  }
  int Truncate(Handle handle, std::uint64_t size) override {
    files[open_.at(handle).name].resize(size);
    return 0;
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    Open& f = open_.at(handle);
    auto it = files.find(f.name);
    if (vanish_after_open || it == files.end()) return ESTALE;
    // Both values are unsigned, so a position past the end must be caught before subtracting, or
    // the result would wrap. With 10 bytes, position 8 leaves 2 and position 12 leaves 0; reading
    // 5 at position 8 gives `done` 2 and code 0.
    const std::size_t available =
        it->second.size() > f.position ? it->second.size() - f.position : 0;
    done = std::min(size, available);
    if (done > 0) std::memcpy(buffer, it->second.data() + f.position, done);
    f.position += done;
    return 0;
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    Open& f = open_.at(handle);
    // Brings the entry back, empty, if the name was removed while the handle was open.
    auto& bytes = files[f.name];
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Grows the file but never shortens it: 4 bytes written at position 10 of a 6-byte file make
    // 14, with zeros at 6 to 9.
    if (bytes.size() < f.position + size) bytes.resize(f.position + size);
    std::memcpy(bytes.data() + f.position, in, size);
    f.position += size;
    done = size;
    return 0;
  }
  int Flush(Handle) override { return 0; }
  int Close(Handle handle) override { return open_.erase(handle) == 1 ? 0 : EBADF; }
  int CreateUnique(Handle folder, const std::string& beside, Handle, Handle& handle,
                   std::string& name) override {
    // Name and handle draw on the same counter: as the first call for "a", this gives
    // "a.100003.tmp" and handle 4.
    name = FreeName(beside, ".tmp");
    return Create(folder, name, handle);
  }
  int FinishUnique(Handle, Handle) override { return 0; }
  int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                     std::string& name) override {
    name = FreeName(beside, ".old");
    return Create(folder, name, handle);
  }
  // One folder without inodes: the name is not checked against `old`.
  int Replace(Handle, const std::string& from, const std::string& to, Handle) override {
    auto it = files.find(from);
    if (it == files.end()) return ENOENT;
    // Overwrites an existing target. A handle still open on `from` then fails to read with ESTALE,
    // while one on `to` reads the new bytes.
    files[to] = it->second;
    files.erase(from);
    return 0;
  }
  int SyncFolder(Handle) override { return 0; }
  int Remove(Handle, const std::string& name) override {
    return files.erase(name) == 1 ? 0 : ENOENT;
  }

 private:
  struct Open {
    std::string name;
    std::size_t position = 0;
  };
  // `beside` + "." + a number + `suffix`, a name no file has.
  std::string FreeName(const std::string& beside, const char* suffix) {
    std::string name;
    do {
      name = beside + "." + std::to_string(100000 + next_) + suffix;
      // Advances on every try, so a taken name leads to the next number.
      ++next_;
    } while (files.count(name) != 0);
    return name;
  }
  // The unnamed flag is ignored: a handle from OpenExisting accepts writes as well.
  int OpenAs(const std::string& name, bool, Handle& handle) {
    handle = next_++;
    open_[handle] = {name, 0};
    return 0;
  }
  std::map<Handle, Open> open_;
  Handle next_ = 3;
};

}  // namespace TestingSupport
