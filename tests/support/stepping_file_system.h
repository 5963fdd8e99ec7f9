// A file system that hands every operation to the real one and tells a hook
// which step comes next, before it happens: for doubles that stop, kill or
// count the program at a chosen step.
#pragma once

#include "support/pass_through_file_system.h"

namespace testing_support {

enum class FileStep {
  None,
  OpenFolderOf,
  Examine,
  ListFolder,
  OpenExisting,
  Create,
  OpenInPlace,
  Seek,
  Read,
  Write,
  Truncate,
  Flush,
  Close,
  CheckWritable,
  CreateUnique,
  CreateKeepsake,
  Replace,
  SyncFolder,
  Remove,
  Count
};

class SteppingFileSystem : public PassThroughFileSystem {
 public:
  int OpenFolderOf(const std::string& n, Handle& f, std::string& l) override {
    BeforeStep(FileStep::OpenFolderOf);
    return Real().OpenFolderOf(n, f, l);
  }
  int Examine(Handle f, const std::string& n, runtime::FileFacts& facts) override {
    BeforeStep(FileStep::Examine);
    return Real().Examine(f, n, facts);
  }
  int ListFolder(Handle f, std::vector<std::string>& names) override {
    BeforeStep(FileStep::ListFolder);
    return Real().ListFolder(f, names);
  }
  int OpenExisting(Handle f, const std::string& n, Handle& h) override {
    BeforeStep(FileStep::OpenExisting);
    return Real().OpenExisting(f, n, h);
  }
  int Create(Handle f, const std::string& n, Handle& h) override {
    BeforeStep(FileStep::Create);
    return Real().Create(f, n, h);
  }
  int OpenInPlace(Handle f, const std::string& n, Handle& h) override {
    BeforeStep(FileStep::OpenInPlace);
    return Real().OpenInPlace(f, n, h);
  }
  int Seek(Handle h, std::uint64_t o) override {
    BeforeStep(FileStep::Seek);
    return Real().Seek(h, o);
  }
  int Read(Handle h, void* b, std::size_t s, std::size_t& d) override {
    BeforeStep(FileStep::Read);
    return Real().Read(h, b, s, d);
  }
  int Write(Handle h, const void* b, std::size_t s, std::size_t& d) override {
    BeforeStep(FileStep::Write);
    return Real().Write(h, b, s, d);
  }
  int Truncate(Handle h, std::uint64_t s) override {
    BeforeStep(FileStep::Truncate);
    return Real().Truncate(h, s);
  }
  int Flush(Handle h) override {
    BeforeStep(FileStep::Flush);
    return Real().Flush(h);
  }
  int Close(Handle h) override {
    BeforeStep(FileStep::Close);
    return Real().Close(h);
  }
  int CheckWritable(Handle f, const std::string& n) override {
    BeforeStep(FileStep::CheckWritable);
    return Real().CheckWritable(f, n);
  }
  int CreateUnique(Handle f, const std::string& b, Handle& h, std::string& n) override {
    BeforeStep(FileStep::CreateUnique);
    return Real().CreateUnique(f, b, h, n);
  }
  int CreateKeepsake(Handle f, const std::string& b, Handle& h, std::string& n) override {
    BeforeStep(FileStep::CreateKeepsake);
    return Real().CreateKeepsake(f, b, h, n);
  }
  int Replace(Handle f, const std::string& from, const std::string& to) override {
    BeforeStep(FileStep::Replace);
    return Real().Replace(f, from, to);
  }
  int SyncFolder(Handle f) override {
    BeforeStep(FileStep::SyncFolder);
    return Real().SyncFolder(f);
  }
  int Remove(Handle f, const std::string& n) override {
    BeforeStep(FileStep::Remove);
    return Real().Remove(f, n);
  }

 protected:
  virtual void BeforeStep(FileStep step) = 0;
};

}  // namespace testing_support
