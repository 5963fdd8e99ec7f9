// A file system that hands every operation to the real one, each written out
// once here. Test doubles derive from it and either override the one step
// they change (a disk that fills up overrides Write) or watch every step
// through RunStep:
//
//   class CountingDisk final : public PassThroughFileSystem {
//     int RunStep(FileStep step, const std::function<int()>& operation) override {
//       ++calls[static_cast<int>(step)];
//       return operation();          // or return an error code instead
//     }
//   };
//
// Every operation except ReleaseFolder is a step; Read and Write set `done`
// to 0 before theirs, so a step failed without running has read or written
// nothing.
#pragma once

#include <functional>

#include "core/files/file_system.h"

namespace TestingSupport {

// The steps of the file system, one for each operation but ReleaseFolder.
enum class FileStep {
  None,
  OpenFolderOf,
  Examine,
  ListFolder,
  OpenExisting,
  Create,
  OpenInPlace,
  ExamineOpen,
  Duplicate,
  Seek,
  Read,
  Write,
  Truncate,
  Flush,
  Close,
  CreateUnique,
  FinishUnique,
  CreateKeepsake,
  Replace,
  SyncFolder,
  Remove,
  Count
};

class PassThroughFileSystem : public Runtime::FileSystem {
 public:
  int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) override {
    return RunStep(FileStep::OpenFolderOf, [&] { return Real().OpenFolderOf(name, folder, leaf); });
  }
  void ReleaseFolder(Handle folder) override { Real().ReleaseFolder(folder); }
  int Examine(Handle folder, const std::string& name, Runtime::FileFacts& facts) override {
    return RunStep(FileStep::Examine, [&] { return Real().Examine(folder, name, facts); });
  }
  int ListFolder(Handle folder, std::vector<std::string>& names) override {
    return RunStep(FileStep::ListFolder, [&] { return Real().ListFolder(folder, names); });
  }
  int OpenExisting(Handle folder, const std::string& name, Handle& handle) override {
    return RunStep(FileStep::OpenExisting,
                   [&] { return Real().OpenExisting(folder, name, handle); });
  }
  int Create(Handle folder, const std::string& name, Handle& handle) override {
    return RunStep(FileStep::Create, [&] { return Real().Create(folder, name, handle); });
  }
  int OpenInPlace(Handle folder, const std::string& name, Handle& handle) override {
    return RunStep(FileStep::OpenInPlace, [&] { return Real().OpenInPlace(folder, name, handle); });
  }
  int ExamineOpen(Handle handle, Runtime::FileFacts& facts) override {
    return RunStep(FileStep::ExamineOpen, [&] { return Real().ExamineOpen(handle, facts); });
  }
  int Duplicate(Handle handle, Handle& copy) override {
    return RunStep(FileStep::Duplicate, [&] { return Real().Duplicate(handle, copy); });
  }
  int Seek(Handle handle, std::uint64_t offset) override {
    return RunStep(FileStep::Seek, [&] { return Real().Seek(handle, offset); });
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return RunStep(FileStep::Read, [&] { return Real().Read(handle, buffer, size, done); });
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return RunStep(FileStep::Write, [&] { return Real().Write(handle, buffer, size, done); });
  }
  int Truncate(Handle handle, std::uint64_t size) override {
    return RunStep(FileStep::Truncate, [&] { return Real().Truncate(handle, size); });
  }
  int Flush(Handle handle) override {
    return RunStep(FileStep::Flush, [&] { return Real().Flush(handle); });
  }
  int Close(Handle handle) override {
    return RunStep(FileStep::Close, [&] { return Real().Close(handle); });
  }
  int CreateUnique(Handle folder, const std::string& beside, Handle old, Handle& handle,
                   std::string& name) override {
    return RunStep(FileStep::CreateUnique,
                   [&] { return Real().CreateUnique(folder, beside, old, handle, name); });
  }
  int FinishUnique(Handle old, Handle handle) override {
    return RunStep(FileStep::FinishUnique, [&] { return Real().FinishUnique(old, handle); });
  }
  int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                     std::string& name) override {
    return RunStep(FileStep::CreateKeepsake,
                   [&] { return Real().CreateKeepsake(folder, beside, handle, name); });
  }
  int Replace(Handle folder, const std::string& from, const std::string& to, Handle old) override {
    return RunStep(FileStep::Replace, [&] { return Real().Replace(folder, from, to, old); });
  }
  int SyncFolder(Handle folder) override {
    return RunStep(FileStep::SyncFolder, [&] { return Real().SyncFolder(folder); });
  }
  int Remove(Handle folder, const std::string& name) override {
    return RunStep(FileStep::Remove, [&] { return Real().Remove(folder, name); });
  }

 protected:
  static Runtime::FileSystem& Real() { return Runtime::RealFileSystem(); }

  // Runs `step`, whose real operation is `operation`, and gives its code.
  // This one runs it; an override may do something first, or give a code
  // of its own without running it.
  virtual int RunStep([[maybe_unused]] FileStep step, const std::function<int()>& operation) {
    return operation();
  }
};

}  // namespace TestingSupport
