// A file system that hands every operation to the real one and tells a hook
// which step comes next, before it happens: for doubles that stop, kill or
// count the program at a chosen step.
#pragma once

#include "support/pass_through_file_system.h"

namespace testing_support {

enum class FileStep {
  None,
  OpenExisting,
  Create,
  Read,
  Write,
  Flush,
  Close,
  ResolveLinks,
  CheckWritable,
  CreateUnique,
  Replace,
  SyncFolder,
  Remove,
  Count
};

class SteppingFileSystem : public PassThroughFileSystem {
 public:
  int OpenExisting(const std::string& n, Handle& h) override {
    BeforeStep(FileStep::OpenExisting);
    return Real().OpenExisting(n, h);
  }
  int Create(const std::string& n, Handle& h) override {
    BeforeStep(FileStep::Create);
    return Real().Create(n, h);
  }
  int Read(Handle h, void* b, std::size_t s, std::size_t& d) override {
    BeforeStep(FileStep::Read);
    return Real().Read(h, b, s, d);
  }
  int Write(Handle h, const void* b, std::size_t s, std::size_t& d) override {
    BeforeStep(FileStep::Write);
    return Real().Write(h, b, s, d);
  }
  int Flush(Handle h) override {
    BeforeStep(FileStep::Flush);
    return Real().Flush(h);
  }
  int Close(Handle h) override {
    BeforeStep(FileStep::Close);
    return Real().Close(h);
  }
  int ResolveLinks(const std::string& n, std::string& t) override {
    BeforeStep(FileStep::ResolveLinks);
    return Real().ResolveLinks(n, t);
  }
  int CheckWritable(const std::string& n) override {
    BeforeStep(FileStep::CheckWritable);
    return Real().CheckWritable(n);
  }
  int CreateUnique(const std::string& b, Handle& h, std::string& n) override {
    BeforeStep(FileStep::CreateUnique);
    return Real().CreateUnique(b, h, n);
  }
  int Replace(const std::string& f, const std::string& t) override {
    BeforeStep(FileStep::Replace);
    return Real().Replace(f, t);
  }
  int SyncFolder(const std::string& n) override {
    BeforeStep(FileStep::SyncFolder);
    return Real().SyncFolder(n);
  }
  int Remove(const std::string& n) override {
    BeforeStep(FileStep::Remove);
    return Real().Remove(n);
  }

 protected:
  virtual void BeforeStep(FileStep step) = 0;
};

}  // namespace testing_support
