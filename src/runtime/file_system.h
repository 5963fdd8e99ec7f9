// The few file operations the typed files need, behind an interface so that
// tests can make any single step fail.
//
// Every operation gives 0 on success or a non-zero error code (an errno value
// for the real file system). Names are relative to the current folder unless
// absolute.
//
//   FailingFileSystem fs;                 // a test double
//   ScopedFileSystem use(fs);             // typed files now go through fs
#pragma once

#include <cstddef>
#include <string>

namespace rtl {

class FileSystem {
 public:
  using Handle = int;
  virtual ~FileSystem() = default;

  // Opens an existing file for reading and writing.
  virtual int OpenExisting(const std::string& name, Handle& handle) = 0;
  // Creates the file, or empties an existing one, for reading and writing.
  virtual int Create(const std::string& name, Handle& handle) = 0;
  // Reads up to `size` bytes; `done` is what arrived (less at the end of file).
  virtual int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) = 0;
  // Writes all `size` bytes or fails.
  virtual int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) = 0;
  // Pushes what was written to the disk itself.
  virtual int Flush(Handle handle) = 0;
  virtual int Close(Handle handle) = 0;
  // True when anything (file, folder, link) has this name.
  virtual bool Exists(const std::string& name) = 0;
  // Puts `from` in the place of `to` in one step, replacing `to`.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& name) = 0;
};

// The operating system's files.
FileSystem& RealFileSystem();

// The file system typed files use: the real one unless a test put another in.
FileSystem& CurrentFileSystem();

// Routes typed files through `fs` for its lifetime.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fs);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace rtl
