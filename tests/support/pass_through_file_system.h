// A file system that hands every operation to the real one. Test doubles
// derive from it and override the one step they change.
#pragma once

#include "core/files/file_system.h"

namespace testing_support {

class PassThroughFileSystem : public runtime::FileSystem {
 public:
  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    return Real().OpenFolderOf(name, folder, leaf);
  }
  void ReleaseFolder(Handle folder) override { Real().ReleaseFolder(folder); }
  int Examine(Handle folder, const std::string& name, runtime::FileFacts& facts) override {
    return Real().Examine(folder, name, facts);
  }
  int ListFolder(Handle folder, std::vector<std::string>& names) override {
    return Real().ListFolder(folder, names);
  }
  int OpenExisting(Handle folder, const std::string& name, Handle& handle) override {
    return Real().OpenExisting(folder, name, handle);
  }
  int Create(Handle folder, const std::string& name, Handle& handle) override {
    return Real().Create(folder, name, handle);
  }
  int OpenInPlace(Handle folder, const std::string& name, Handle& handle) override {
    return Real().OpenInPlace(folder, name, handle);
  }
  int Seek(Handle handle, std::uint64_t offset) override { return Real().Seek(handle, offset); }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    return Real().Read(handle, buffer, size, done);
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    return Real().Write(handle, buffer, size, done);
  }
  int Truncate(Handle handle, std::uint64_t size) override { return Real().Truncate(handle, size); }
  int Flush(Handle handle) override { return Real().Flush(handle); }
  int Close(Handle handle) override { return Real().Close(handle); }
  int CheckWritable(Handle folder, const std::string& name) override {
    return Real().CheckWritable(folder, name);
  }
  int CreateUnique(Handle folder, const std::string& beside, Handle& handle,
                   std::string& name) override {
    return Real().CreateUnique(folder, beside, handle, name);
  }
  int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                     std::string& name) override {
    return Real().CreateKeepsake(folder, beside, handle, name);
  }
  int Replace(Handle folder, const std::string& from, const std::string& to) override {
    return Real().Replace(folder, from, to);
  }
  int SyncFolder(Handle folder) override { return Real().SyncFolder(folder); }
  int Remove(Handle folder, const std::string& name) override {
    return Real().Remove(folder, name);
  }

 protected:
  static runtime::FileSystem& Real() { return runtime::RealFileSystem(); }
};

}  // namespace testing_support
