// A file system that passes every operation to the real one, except the
// chosen step, which fails with an error code.
#pragma once

#include <cerrno>
#include <string>

#include "support/pass_through_file_system.h"
#include "support/stepping_file_system.h"

namespace testing_support {

class FailingFileSystem final : public PassThroughFileSystem {
 public:
  explicit FailingFileSystem(FileStep failing = FileStep::None, int code = EIO)
      : failing_(failing), code_(code) {}

  void Fail(FileStep step) { failing_ = step; }
  int calls(FileStep step) const { return counts_[static_cast<int>(step)]; }

  int OpenExisting(const std::string& name, Handle& handle) override {
    return Pass(FileStep::OpenExisting, [&] { return Real().OpenExisting(name, handle); });
  }
  int Create(const std::string& name, Handle& handle) override {
    return Pass(FileStep::Create, [&] { return Real().Create(name, handle); });
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Read, [&] { return Real().Read(handle, buffer, size, done); });
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Write, [&] { return Real().Write(handle, buffer, size, done); });
  }
  int Flush(Handle handle) override {
    return Pass(FileStep::Flush, [&] { return Real().Flush(handle); });
  }
  int Close(Handle handle) override {
    // A failing close still releases the handle, as the system call does.
    const int code = Real().Close(handle);
    return Pass(FileStep::Close, [&] { return code; });
  }
  int ResolveLinks(const std::string& name, std::string& target) override {
    return Pass(FileStep::ResolveLinks, [&] { return Real().ResolveLinks(name, target); });
  }
  int CheckWritable(const std::string& name) override {
    return Pass(FileStep::CheckWritable, [&] { return Real().CheckWritable(name); });
  }
  int CreateUnique(const std::string& beside, Handle& handle, std::string& name) override {
    return Pass(FileStep::CreateUnique, [&] { return Real().CreateUnique(beside, handle, name); });
  }
  int Replace(const std::string& from, const std::string& to) override {
    return Pass(FileStep::Replace, [&] { return Real().Replace(from, to); });
  }
  int SyncFolder(const std::string& name) override {
    return Pass(FileStep::SyncFolder, [&] { return Real().SyncFolder(name); });
  }
  int Remove(const std::string& name) override {
    return Pass(FileStep::Remove, [&] { return Real().Remove(name); });
  }

 private:
  template <class F>
  int Pass(FileStep step, F&& operation) {
    ++counts_[static_cast<int>(step)];
    if (step == failing_) return code_;
    return operation();
  }

  FileStep failing_;
  int code_;
  int counts_[static_cast<int>(FileStep::Count)] = {};
};

}  // namespace testing_support
