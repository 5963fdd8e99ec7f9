// A file system that hands every operation to the real one. Test doubles
// derive from it and override the one step they change.
#pragma once

#include "runtime/file_system.h"

namespace testing_support {

class PassThroughFileSystem : public rtl::FileSystem {
 public:
  int OpenExisting(const std::string& name, Handle& handle) override {
    return Real().OpenExisting(name, handle);
  }
  int Create(const std::string& name, Handle& handle) override {
    return Real().Create(name, handle);
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    return Real().Read(handle, buffer, size, done);
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    return Real().Write(handle, buffer, size, done);
  }
  int Flush(Handle handle) override { return Real().Flush(handle); }
  int Close(Handle handle) override { return Real().Close(handle); }
  int ResolveLinks(const std::string& name, std::string& target) override {
    return Real().ResolveLinks(name, target);
  }
  int CheckWritable(const std::string& name) override { return Real().CheckWritable(name); }
  int CreateUnique(const std::string& beside, Handle& handle, std::string& name) override {
    return Real().CreateUnique(beside, handle, name);
  }
  int Replace(const std::string& from, const std::string& to) override {
    return Real().Replace(from, to);
  }
  int SyncFolder(const std::string& name) override { return Real().SyncFolder(name); }
  int Remove(const std::string& name) override { return Real().Remove(name); }

 protected:
  static rtl::FileSystem& Real() { return rtl::RealFileSystem(); }
};

}  // namespace testing_support
