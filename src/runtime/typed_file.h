// Typed files with a result code instead of raised errors.
//
// Each step leaves a result code (0 for success) that IOResult() gives once
// and clears; a later step's failure replaces an earlier one's code. Reads
// and writes move whole records; a read that meets the end of the file copies
// the bytes it found and reports fewer records, which is not an error.
//
//   TypedFile f;
//   f.Assign("TovyV300.cfg");
//   f.Reset(80);                        // open an existing file, read and write
//   if (IOResult() == 0) { int n; f.BlockRead(&record, 1, n); f.Close(); }
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "runtime/file_system.h"

namespace rtl {

// Code of a step on a file that is not open.
constexpr int kFileNotOpen = 103;
// Code of a step that needs the file closed (Rename, Erase) on an open one.
constexpr int kFileStillOpen = EBUSY;

class TypedFile {
 public:
  TypedFile() = default;
  ~TypedFile();
  TypedFile(const TypedFile&) = delete;
  TypedFile& operator=(const TypedFile&) = delete;

  // Binds the name; nothing is opened.
  void Assign(std::string name);
  // Opens the existing file for reading and writing; records of `record_size` bytes.
  void Reset(std::size_t record_size);
  // Creates the file (emptying one of that name) for reading and writing.
  void Rewrite(std::size_t record_size);
  // Reads up to `count` records; `done` is the number of whole records read.
  void BlockRead(void* buffer, int count, int& done);
  // Writes `count` records; `done` is the number of whole records written.
  void BlockWrite(const void* buffer, int count, int& done);
  // Pushes what was written to the disk.
  void Flush();
  void Close();
  // Puts the closed file in the place of `new_name` in one step, replacing a
  // file of that name; the file is then bound to `new_name`. On failure
  // neither file changes and the binding stays.
  void Rename(const std::string& new_name);
  // Deletes the closed file.
  void Erase();

  const std::string& Name() const { return name_; }
  bool IsOpen() const { return open_; }

 private:
  bool Step(int code);

  std::string name_;
  std::size_t record_size_ = 1;
  FileSystem::Handle handle_ = -1;
  FileSystem* fs_ = nullptr;  // the file system the file was opened on
  bool open_ = false;
};

// The result code of the last failing step since the previous call; clears it.
int IOResult();

}  // namespace rtl
