// A file system that passes every operation to the real one, except the
// chosen step, which fails with an error code (every time it comes, or only
// its n-th time). It counts the calls of each step, the files opened through
// it and not yet closed, and remembers the name last looked up.
//
//   FailingFileSystem fs(FileStep::Write, ENOSPC);
//   fs.OnlyAtCall(2);                 // the first Write passes, the second fails
//   ScopedFileSystem use(fs);
//   ...                               // fs.calls(FileStep::Write) == 2
#pragma once

#include <cerrno>
#include <string>

#include "support/pass_through_file_system.h"

namespace TestingSupport {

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
    return PassThroughFileSystem::OpenFolderOf(name, folder, leaf);
  }
  int Close(Handle handle) override {
    // A failing close still releases the handle, as the system call does.
    const int code = Real().Close(handle);
    --open_files_;
    return Counted(FileStep::Close, [&] { return code; });
  }

 private:
  int RunStep(FileStep step, const std::function<int()>& operation) override {
    const int code = Counted(step, operation);
    if (code == 0 && OpensAFile(step)) ++open_files_;
    return code;
  }
  // Counts the call of `step`, then fails it or runs `operation`.
  int Counted(FileStep step, const std::function<int()>& operation) {
    const int call = ++counts_[static_cast<int>(step)];
    if (step == failing_ && (only_at_ == 0 || call == only_at_)) return code_;
    return operation();
  }
  static bool OpensAFile(FileStep step) {
    return step == FileStep::OpenExisting || step == FileStep::Create ||
           step == FileStep::OpenInPlace || step == FileStep::Duplicate ||
           step == FileStep::CreateUnique || step == FileStep::CreateKeepsake;
  }

  FileStep failing_;
  int code_;
  int only_at_ = 0;
  int open_files_ = 0;
  std::string last_name_;
  int counts_[static_cast<int>(FileStep::Count)] = {};
};

}  // namespace TestingSupport
