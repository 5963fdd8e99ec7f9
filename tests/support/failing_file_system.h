// A file system that passes every operation to the real one, except the
// chosen step, which fails with an error code.
#pragma once

#include <cerrno>
#include <string>

#include "runtime/file_system.h"

namespace testing_support {

enum class FileStep { None, OpenExisting, Create, Read, Write, Flush, Close, Replace, Remove };

class FailingFileSystem final : public rtl::FileSystem {
 public:
  explicit FailingFileSystem(FileStep failing = FileStep::None, int code = EIO)
      : failing_(failing), code_(code) {}

  void Fail(FileStep step) { failing_ = step; }
  int calls(FileStep step) const { return counts_[static_cast<int>(step)]; }

  int OpenExisting(const std::string& name, Handle& handle) override {
    return Pass(FileStep::OpenExisting, [&] { return real().OpenExisting(name, handle); });
  }
  int Create(const std::string& name, Handle& handle) override {
    return Pass(FileStep::Create, [&] { return real().Create(name, handle); });
  }
  int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Read, [&] { return real().Read(handle, buffer, size, done); });
  }
  int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) override {
    done = 0;
    return Pass(FileStep::Write, [&] { return real().Write(handle, buffer, size, done); });
  }
  int Flush(Handle handle) override {
    return Pass(FileStep::Flush, [&] { return real().Flush(handle); });
  }
  int Close(Handle handle) override {
    // A failing close still releases the handle, as the system call does.
    const int code = real().Close(handle);
    return Pass(FileStep::Close, [&] { return code; });
  }
  bool Exists(const std::string& name) override { return real().Exists(name); }
  int Replace(const std::string& from, const std::string& to) override {
    return Pass(FileStep::Replace, [&] { return real().Replace(from, to); });
  }
  int Remove(const std::string& name) override {
    return Pass(FileStep::Remove, [&] { return real().Remove(name); });
  }

 private:
  static rtl::FileSystem& real() { return rtl::RealFileSystem(); }

  template <class F>
  int Pass(FileStep step, F&& operation) {
    ++counts_[static_cast<int>(step)];
    if (step == failing_) return code_;
    return operation();
  }

  FileStep failing_;
  int code_;
  int counts_[9] = {};
};

}  // namespace testing_support
