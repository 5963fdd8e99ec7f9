// The few file operations the typed files need, behind an interface so that
// tests can make any single step fail.
//
// Every operation gives 0 on success or a non-zero error code (an errno value
// for the real file system). A file is reached through the folder that holds
// it: OpenFolderOf walks a name once, following only links this user or root
// owns, and holds the folder where the name ends open; every later step
// names a file inside that held folder, so nothing swapped into the path
// afterwards (a folder turned into a link, say) can send a step elsewhere.
//
//   FailingFileSystem fs;                 // a test double
//   ScopedFileSystem use(fs);             // typed files now go through fs
//
// A whole-file replace, as the settings save does it:
//
//   OpenFolderOf("TovyV300.cfg", folder, leaf)   // folder held, leaf "TovyV300.cfg"
//   OpenInPlace(folder, leaf, old)               // the one look at the old file by name
//   ExamineOpen(old, facts)                      // whose file, how many names
//   CreateUnique(folder, leaf, old, file, aside) // "TovyV300.cfg.k3Xq9Z.tmp", new,
//                                                // with old's group, mode and attributes
//   Write, FinishUnique(old, file), Flush, Close
//   Replace(folder, aside, leaf, old)            // only while leaf still names old
//   SyncFolder(folder), Close(old), ReleaseFolder(folder)
//
// The old file is opened once and every later step about it goes through
// that handle: a file renamed over the name in between is never written,
// read or copied from. Nothing else already in the folder is opened, written
// or removed on the way, so a link planted under any name leads nowhere.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Runtime {

// CreateUnique's answer when a new file could not be given everything the
// old one has (not an errno value).
inline constexpr int kOldAccessNotCarried = 10'001;

// What a name in a folder is, not following a link.
struct FileFacts {
  enum class Kind { Missing, Regular, Folder, Link, Other };
  Kind kind = Kind::Missing;
  bool mine = false;          // owned by the user this program runs as
  std::uint64_t links = 0;    // names the file has
  std::uint64_t size = 0;     // bytes
  std::int64_t modified = 0;  // seconds since 1970
};

// Replace's answer when the name no longer leads to the file the caller
// examined (someone renamed another file over it), or no longer leads to
// nothing when nothing was there: nothing was replaced.
inline constexpr int kNameTakenOver = ESTALE;

class FileSystem {
 public:
  using Handle = int;
  virtual ~FileSystem() = default;

  // Walks `name` (relative to the current folder unless absolute) and holds
  // open the folder where it ends; `leaf` is the last name in that folder,
  // which need not exist yet. A symbolic link on the way, the last name
  // included, is followed only when this user or root owns it, as the kernel
  // does in shared folders: any other link gives EACCES (a link that another
  // user planted is never used). ELOOP for links that never end.
  //
  //   "TovyV300.cfg" -> "conf/real.cfg"   folder: ./conf, leaf: "real.cfg"
  virtual int OpenFolderOf(const std::string& name, Handle& folder, std::string& leaf) = 0;
  // Lets a folder of OpenFolderOf go.
  virtual void ReleaseFolder(Handle folder) = 0;
  // What `name` in `folder` is; Kind::Missing (and 0) when nothing is there.
  virtual int Examine(Handle folder, const std::string& name, FileFacts& facts) = 0;
  // The names in `folder`, "." and ".." left out.
  virtual int ListFolder(Handle folder, std::vector<std::string>& names) = 0;

  // Opens an existing regular file for reading and writing. Anything else in
  // its place (a FIFO, socket, device, folder or link) is refused at once,
  // without waiting for a peer: EISDIR for a folder, ELOOP for a link, ENXIO
  // for the rest. ENOENT means nothing is there.
  virtual int OpenExisting(Handle folder, const std::string& name, Handle& handle) = 0;
  // Creates the file, or empties an existing one, for reading and writing.
  virtual int Create(Handle folder, const std::string& name, Handle& handle) = 0;
  // Opens an existing regular file for writing, and for reading where this
  // user may read it, without emptying it (refused as OpenExisting refuses:
  // ENOENT when nothing is there, EACCES, EROFS... when this user may not
  // write it). The one look a replace takes at the file by its name: what
  // it held is read through this handle before it is overwritten, and put
  // back through it if the overwrite fails.
  virtual int OpenInPlace(Handle folder, const std::string& name, Handle& handle) = 0;
  // What the open file `handle` is.
  virtual int ExamineOpen(Handle handle, FileFacts& facts) = 0;
  // A second handle on the file `handle` is open on (the same file, however
  // its names change meanwhile), sharing its place for Read and Write.
  virtual int Duplicate(Handle handle, Handle& copy) = 0;
  // Moves the place of the next Read or Write to `offset` bytes from the start.
  virtual int Seek(Handle handle, std::uint64_t offset) = 0;
  // Reads up to `size` bytes; `done` is what arrived (less at the end of file).
  virtual int Read(Handle handle, void* buffer, std::size_t size, std::size_t& done) = 0;
  // Writes all `size` bytes or fails.
  virtual int Write(Handle handle, const void* buffer, std::size_t size, std::size_t& done) = 0;
  // Cuts the file to `size` bytes.
  virtual int Truncate(Handle handle, std::uint64_t size) = 0;
  // Pushes what was written to the disk itself.
  virtual int Flush(Handle handle) = 0;
  virtual int Close(Handle handle) = 0;

  // Creates a new empty file for reading and writing under a name no file,
  // folder or link had: `beside` + "." + six letters or digits + ".tmp". It
  // is made readable by its owner alone, and only then given exactly the
  // group, permissions, access list and extended attributes of the open
  // file `old` (an access list the folder's default gave it is taken away
  // when `old` has none), or, when `old` is -1, a new file's permissions
  // (0666 less the umask), so no one else can open it on the way. `name` is
  // the name it got. When `old` has a set-user-ID or
  // set-group-ID bit, which an ordinary user's write takes away, the new
  // file stays its owner's alone until FinishUnique: it gets the group, the
  // attributes but the access list, and the mode without the group's and
  // others' permissions.
  //
  // When the new file cannot be given all of that (a group this user is not
  // in, an attribute only a privileged user may set, a file system that
  // refuses one), it is removed again and kOldAccessNotCarried is the
  // answer: the caller then writes the old file in place instead.
  virtual int CreateUnique(Handle folder, const std::string& beside, Handle old, Handle& handle,
                           std::string& name) = 0;
  // Gives the new file `handle` of CreateUnique, once written and before it
  // is synced, what CreateUnique held back for `old`'s set-ID bits: exactly
  // the group, permissions, access list and extended attributes the open
  // file `old` has now, since no one but its owner could write the new one
  // until here. Nothing for a new file that got all of it at its creation,
  // or when `old` is -1. kOldAccessNotCarried when it cannot be given all.
  //
  //   old 4754    new file 4700 at its creation, 0700 once an ordinary user
  //               wrote it, 4754 after FinishUnique
  virtual int FinishUnique(Handle old, Handle handle) = 0;
  // Creates a new file, readable and writable by its owner alone, under a
  // name no file, folder or link had: `beside` + "." + six letters or digits
  // + ".old". For keeping a file's old bytes where the user finds them; a
  // start never removes such a file.
  virtual int CreateKeepsake(Handle folder, const std::string& beside, Handle& handle,
                             std::string& name) = 0;
  // Puts `from` in the place of `to` in one step, replacing the file open as
  // `old` there, or taking the free name `to` when `old` is -1. When `to`
  // names anything else by now, nothing is replaced: kNameTakenOver.
  virtual int Replace(Handle folder, const std::string& from, const std::string& to,
                      Handle old) = 0;
  // Makes the last Replace in `folder` survive a power cut.
  virtual int SyncFolder(Handle folder) = 0;
  virtual int Remove(Handle folder, const std::string& name) = 0;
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
// Whether `name` is one CreateUnique could have made beside `beside`.
bool IsUniqueNameBeside(const std::string& name, const std::string& beside);
// Whether `name` is one CreateKeepsake could have made beside `beside`.
bool IsKeepsakeNameBeside(const std::string& name, const std::string& beside);

}  // namespace Runtime
