// Files held in memory, for feeding the settings reader any bytes and for
// faults a disk cannot be made to show on demand (a file that vanishes
// between open and read).
#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/file_system.h"

namespace testing_support {

class MemoryFileSystem final : public rtl::FileSystem {
 public:
  std::map<std::string, std::vector<unsigned char>> files;
  bool vanish_after_open = false;  // the file is gone once opened: reads fail

  int OpenExisting(const std::string& name, Handle& handle) override {
    if (!files.count(name)) return ENOENT;
    return OpenAs(name, false, handle);
  }
  int Create(const std::string& name, Handle& handle) override {
    files[name].clear();
    return OpenAs(name, true, handle);
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    Open& f = open_.at(handle);
    auto it = files.find(f.name);
    if (vanish_after_open || it == files.end()) return ESTALE;
    const std::size_t available =
        it->second.size() > f.position ? it->second.size() - f.position : 0;
    done = std::min(size, available);
    if (done > 0) std::memcpy(buffer, it->second.data() + f.position, done);
    f.position += done;
    return 0;
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    Open& f = open_.at(handle);
    auto& bytes = files[f.name];
    const auto* in = static_cast<const unsigned char*>(buffer);
    if (bytes.size() < f.position + size) bytes.resize(f.position + size);
    std::memcpy(bytes.data() + f.position, in, size);
    f.position += size;
    done = size;
    return 0;
  }
  int Flush(Handle) override { return 0; }
  int Close(Handle handle) override { return open_.erase(handle) == 1 ? 0 : EBADF; }
  int ResolveLinks(const std::string& name, std::string& target) override {
    target = name;
    return 0;
  }
  int CheckWritable(const std::string&) override { return 0; }
  int CreateUnique(const std::string& beside, Handle& handle, std::string& name) override {
    do {
      name = beside + "." + std::to_string(100000 + next_) + ".tmp";
      ++next_;
    } while (files.count(name) != 0);
    return Create(name, handle);
  }
  int Replace(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return ENOENT;
    files[to] = it->second;
    files.erase(from);
    return 0;
  }
  int SyncFolder(const std::string&) override { return 0; }
  int Remove(const std::string& name) override { return files.erase(name) == 1 ? 0 : ENOENT; }

 private:
  struct Open {
    std::string name;
    std::size_t position = 0;
  };
  int OpenAs(const std::string& name, bool, Handle& handle) {
    handle = next_++;
    open_[handle] = {name, 0};
    return 0;
  }
  std::map<Handle, Open> open_;
  Handle next_ = 3;
};

}  // namespace testing_support
