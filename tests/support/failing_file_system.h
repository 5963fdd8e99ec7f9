// A file system that passes every operation to the real one, except the
// chosen step, which fails with an error code (every time it comes, or only
// its n-th time). It counts the calls of each step, the files opened through
// it and not yet closed, and remembers the name last looked up.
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
  // Fails only the `nth` (1 first) call of the failing step.
  void OnlyAtCall(int nth) { only_at_ = nth; }
  int calls(FileStep step) const { return counts_[static_cast<int>(step)]; }
  // Files opened (or created) through this file system and not closed since.
  int open_files() const { return open_files_; }
  // The name the last OpenFolderOf was given: the file a TypedFile is bound to.
  const std::string& last_name() const { return last_name_; }

  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    last_name_ = name;
    return Pass(FileStep::OpenFolderOf, [&] { return Real().OpenFolderOf(name, folder, leaf); });
  }
  int Examine(Handle folder, const std::string& name, runtime::FileFacts& facts) override {
    return Pass(FileStep::Examine, [&] { return Real().Examine(folder, name, facts); });
  }
  int ListFolder(Handle folder, std::vector<std::string>& names) override {
    return Pass(FileStep::ListFolder, [&] { return Real().ListFolder(folder, names); });
  }
  int OpenExisting(Handle folder, const std::string& name, Handle& handle) override {
    return Opened(
        Pass(FileStep::OpenExisting, [&] { return Real().OpenExisting(folder, name, handle); }));
  }
  int Create(Handle folder, const std::string& name, Handle& handle) override {
    return Opened(Pass(FileStep::Create, [&] { return Real().Create(folder, name, handle); }));
  }
  int OpenInPlace(Handle folder, const std::string& name, Handle& handle) override {
    return Opened(
        Pass(FileStep::OpenInPlace, [&] { return Real().OpenInPlace(folder, name, handle); }));
  }
  int Seek(Handle handle, std::uint64_t offset) override {
    return Pass(FileStep::Seek, [&] { return Real().Seek(handle, offset); });
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Read, [&] { return Real().Read(handle, buffer, size, done); });
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Write, [&] { return Real().Write(handle, buffer, size, done); });
  }
  int Truncate(Handle handle, std::uint64_t size) override {
    return Pass(FileStep::Truncate, [&] { return Real().Truncate(handle, size); });
  }
  int Flush(Handle handle) override {
    return Pass(FileStep::Flush, [&] { return Real().Flush(handle); });
  }
  int Close(Handle handle) override {
    // A failing close still releases the handle, as the system call does.
    const int code = Real().Close(handle);
    --open_files_;
    return Pass(FileStep::Close, [&] { return code; });
  }
  int CheckWritable(Handle folder, const std::string& name) override {
    return Pass(FileStep::CheckWritable, [&] { return Real().CheckWritable(folder, name); });
  }
  int CreateUnique(Handle folder, const std::string& beside, Handle& handle,
                   std::string& name) override {
    return Opened(Pass(FileStep::CreateUnique,
                       [&] { return Real().CreateUnique(folder, beside, handle, name); }));
  }
  int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                     std::string& name) override {
    return Opened(Pass(FileStep::CreateKeepsake,
                       [&] { return Real().CreateKeepsake(folder, beside, handle, name); }));
  }
  int Replace(Handle folder, const std::string& from, const std::string& to) override {
    return Pass(FileStep::Replace, [&] { return Real().Replace(folder, from, to); });
  }
  int SyncFolder(Handle folder) override {
    return Pass(FileStep::SyncFolder, [&] { return Real().SyncFolder(folder); });
  }
  int Remove(Handle folder, const std::string& name) override {
    return Pass(FileStep::Remove, [&] { return Real().Remove(folder, name); });
  }

 private:
  template <class F>
  int Pass(FileStep step, F&& operation) {
    const int call = ++counts_[static_cast<int>(step)];
    if (step == failing_ && (only_at_ == 0 || call == only_at_)) return code_;
    return operation();
  }
  int Opened(int code) {
    if (code == 0) ++open_files_;
    return code;
  }

  FileStep failing_;
  int code_;
  int only_at_ = 0;
  int open_files_ = 0;
  std::string last_name_;
  int counts_[static_cast<int>(FileStep::Count)] = {};
};

}  // namespace testing_support
