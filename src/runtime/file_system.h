// The few file operations the typed files need, behind an interface so that
// tests can make any single step fail.
//
// Every operation gives 0 on success or a non-zero error code (an errno value
// for the real file system). Names are relative to the current folder unless
// absolute.
//
//   FailingFileSystem fs;                 // a test double
//   ScopedFileSystem use(fs);             // typed files now go through fs
//
// A whole-file replace, as the settings save does it:
//
//   ResolveLinks("TovyV300.cfg", target)      // "TovyV300.cfg", or where its links end
//   CheckWritable(target)                     // refuses a file this user may not write
//   CreateUnique(target, handle, temporary)   // "TovyV300.cfg.k3Xq9Z.tmp", new
//   Write, Flush, Close
//   Replace(temporary, target), SyncFolder(target)
//
// Nothing already in the folder is opened, written or removed on the way, so a
// link planted under any name leads nowhere, and two programs saving at once
// each replace the file whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace rtl {

class FileSystem {
 public:
  using Handle = int;
  virtual ~FileSystem() = default;

  // Opens an existing regular file for reading and writing. Anything else in
  // its place (a FIFO, socket, device or folder) is refused at once, without
  // waiting for a peer: EISDIR for a folder, ENXIO for the rest. ENOENT means
  // nothing is there (a dangling link included).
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

  // The name that writing `name` lands on: `name` itself, or where its chain
  // of symbolic links ends (a name that need not exist yet). ELOOP for links
  // that never end.
  virtual int ResolveLinks(const std::string& name, std::string& target) = 0;
  // 0 when nothing is at `name`, or a regular file this user may write is;
  // otherwise what opening it for writing gives (EACCES, EROFS, EISDIR...),
  // ENXIO for a FIFO, socket or device. Changes nothing.
  virtual int CheckWritable(const std::string& name) = 0;
  // Creates a new empty file for reading and writing under a name no file,
  // folder or link had, in the folder of `beside`: `beside` + "." + six
  // letters or digits + ".tmp". It takes the permissions of a regular file
  // at `beside`, if one is there. `name` is the name it got.
  virtual int CreateUnique(const std::string& beside, Handle& handle, std::string& name) = 0;
  // Puts `from` in the place of `to` in one step, replacing `to`.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  // Makes the last Replace into the folder of `name` survive a power cut.
  virtual int SyncFolder(const std::string& name) = 0;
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

// Where the six characters of CreateUnique's names come from: random unless a
// test sets a source (an empty function restores random). A source must give
// six characters from [A-Za-z0-9] on each call.
void SetUniqueNameSource(std::function<std::string()> source);

}  // namespace rtl
