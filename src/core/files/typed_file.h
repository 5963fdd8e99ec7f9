// Typed files whose steps return what happened instead of raising errors.
//
// Each step returns a FileResult: success, or the code of its failure. It
// tells of that step alone; nothing is kept for a later one. Reads and writes
// move whole records; a read that meets the end of the file copies the bytes
// it found and reports fewer records, which is not an error.
//
//   TypedFile f;
//   f.Assign("TovyV300.cfg");
//   FileResult opened = f.Reset(80);    // open an existing file, read and write
//   if (opened.Failed()) return opened.Code();        // ENOENT: there is none
//   int n = 0;
//   FileResult read = f.BlockRead(&record, 1, n);     // n == 0: shorter than a record
//   FileResult closed = f.Close();
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_system.h"
#include "core/process/signal_hold.h"

namespace Runtime {

// Code of a step on a file that is not open.
constexpr int kFileNotOpen = 103;
// Code of a step that needs the file closed (Commit) on an open one.
constexpr int kFileStillOpen = EBUSY;
// The largest file a replace writes in place: what it held is kept in memory
// until the replace has ended, to be put back if it fails.
constexpr std::size_t kMostBytesInPlace = 64 * 1024;

// What one step on a file did: success, or the code of its failure: the
// system's error number (ENOENT, EIO, ENOSPC...), kFileNotOpen or
// kFileStillOpen.
//
//   FileResult closed = f.Close();      // f was never opened
//   closed.Failed();                    // true
//   closed.Code();                      // kFileNotOpen
class [[nodiscard]] FileResult {
 public:
  // Success.
  constexpr FileResult() = default;
  // The result of a step whose code is `code`; 0 is success.
  constexpr explicit FileResult(int code) : code_(code) {}

  constexpr bool Succeeded() const { return code_ == 0; }
  constexpr bool Failed() const { return code_ != 0; }
  // 0 on success.
  constexpr int Code() const { return code_; }

  friend constexpr bool operator==(FileResult, FileResult) = default;

 private:
  int code_ = 0;
};

// What Discard left behind for the user to know of; all empty and false when
// the old file is as it was and nothing new is left.
struct DiscardOutcome {
  // A new file that could not be removed.
  std::string unremoved;
  // The file written in place could not be given its old bytes back: it may
  // hold part of the new ones.
  bool old_bytes_lost = false;
  // Then the new file that holds the old bytes ("TovyV300.cfg.k3Xq9Z.old"),
  // empty when none could be made.
  std::string keepsake;
};

class TypedFile {
 public:
  TypedFile() = default;
  ~TypedFile();
  TypedFile(const TypedFile&) = delete;
  TypedFile& operator=(const TypedFile&) = delete;

  // Binds the name; nothing is opened.
  void Assign(std::string name);
  // Opens the existing file for reading and writing; records of `record_size`
  // bytes. A file still open is closed first; when that close fails and the
  // open does not, the close's failure is returned (the file is then open).
  FileResult Reset(std::size_t record_size);
  // Creates the file (emptying one of that name) for reading and writing, as
  // Reset does otherwise.
  FileResult Rewrite(std::size_t record_size);
  // Reads up to `count` records; `done` is the number of whole records read.
  FileResult BlockRead(void* buffer, int count, int& done);
  // Writes `count` records; `done` is the number of whole records written.
  FileResult BlockWrite(const void* buffer, int count, int& done);
  // Pushes what was written to the disk. The new file of RewriteAside, once
  // written, is first given what its creation held back for the old file's
  // set-ID bits (FileSystem::FinishUnique).
  FileResult Flush();
  // Lets the file go; it is closed even when the system reports a failure.
  // The new file of RewriteAside written since the last Flush is first given
  // what Flush would give it.
  FileResult Close();

  // Starts replacing the bound file whole. Where a file is in its place that
  // this user may not write, or the name leads through a link this user may
  // not follow, fails as Rewrite would, and nothing changes. Otherwise the
  // steps that follow, until Commit or Discard, write:
  //   - a new file under a unique name beside the file the bound name leads
  //     to (through links), when that file is this user's own with one name,
  //     or is not there yet; it gets that file's group, permissions (set-ID
  //     bits included: Flush gives them) and attributes;
  //   - the file itself, from its start, when it is another user's, has
  //     other names (hard links), or has a group, access list or extended
  //     attribute that a new file of this user's could not be given, so that
  //     its owner, group, permissions, attributes and other names stay (but
  //     for the set-ID bits the system takes away at an ordinary user's
  //     write, which are not given back: others may write it meanwhile);
  //     Flush then cuts it to what was written. What it held is read first
  //     and kept (a file of more than kMostBytesInPlace bytes, or one that
  //     cannot be read, is refused as Rewrite would refuse it), so that
  //     Discard can put it back.
  // The folder is held from here on: every step lands in it. SIGTERM, SIGHUP
  // and SIGINT wait until Commit or Discard. A file still open is closed
  // first, as Reset closes it.
  //
  // What each step holds. The file in the bound name's place is opened by
  // that name once, here, and held until the replace ends; everything the
  // replace learns of it or does to it goes through that one handle: its
  // owner and names, the group, mode, access list and attributes the new
  // file copies, the bytes kept, the in-place writes, cut, sync and close
  // (through a second handle on the same file), the read-back and the
  // put-back. A file someone renames over the name meanwhile is never
  // touched. The name itself is used once more, by Commit, which puts the
  // new file there only while the name still leads to the file examined
  // (or still to nothing, when nothing was there), and otherwise fails with
  // kNameTakenOver, leaving that other file as it is. A user's own file in
  // a folder where no new file can be made (a folder the user may not
  // write) is written in place too.
  FileResult RewriteAside(std::size_t record_size);
  // Puts the closed new file in the place of the old one in one step, and
  // makes that survive a power cut. A link in the bound name's place stays a
  // link; the file it leads to is the one replaced. kFileNotOpen when no
  // replace was started, kFileStillOpen before Close.
  FileResult Commit();
  // Ends a replace that failed, leaving the old file as it was: closes and
  // removes the new file of RewriteAside, if it is still there (a failed
  // removal is tried once more), or, for a file written in place, writes its
  // old bytes back where they differ, cuts it to its old length, pushes that
  // to the disk and reads it back to be sure. When the old bytes cannot be
  // put back they are kept in a new file beside it. What it did is all in
  // its outcome: the next step's result is that step's own.
  //
  //   FileResult begun = f.RewriteAside(80);
  //   FileResult wrote = f.BlockWrite(&record, 1, n);    // fails half-way: ENOSPC
  //   DiscardOutcome left = f.Discard();   // the file holds its old bytes again
  DiscardOutcome Discard();

  // Removes new files that an earlier replace of the bound name left behind
  // (a power cut, a kill), when they are certainly such files: named as
  // RewriteAside names them, this user's, with one name, 0 or `record_size`
  // bytes, and unchanged for more than `age_seconds`. A step that fails
  // only leaves files where they are; nothing is returned.
  void RemoveStaleAsides(std::size_t record_size, std::int64_t age_seconds);

  // The files that keep the old bytes of a file written in place whose
  // replace failed (named as Discard names them, this user's, regular),
  // sorted; none when the folder cannot be looked at. Discard's outcome
  // names such a file, but a signal to end the program may come before
  // the user is told of it: a start names the ones it finds.
  //
  //   {"TovyV300.cfg.k3Xq9Z.old"}
  std::vector<std::string> Keepsakes();

  const std::string& Name() const { return name_; }
  bool IsOpen() const { return open_; }

 private:
  // Reset and Rewrite: opens the bound name's file with `open` in the folder
  // the name leads to.
  using OpenStep = int (FileSystem::*)(FileSystem::Handle, const std::string&, FileSystem::Handle&);
  FileResult Open(std::size_t record_size, OpenStep open);
  // FileSystem::FinishUnique for the new file of a replace.
  FileResult FinishAside();
  // Lets the held folder and signals go once a replace has ended.
  void EndReplace();
  // Reads what the open file holds from its start, kMostBytesInPlace + 1
  // bytes at most.
  int ReadFromStart(std::vector<unsigned char>& bytes);
  // Discard's two ways of keeping the old bytes of a file written in place.
  bool PutBackOldBytes();
  std::string KeepOldBytesAside();

  std::string name_;
  std::size_t record_size_ = 1;
  FileSystem::Handle handle_ = -1;
  FileSystem* fs_ = nullptr;  // the file system the file was opened on
  bool open_ = false;
  // A replace between RewriteAside and Commit or Discard.
  bool replacing_ = false;
  FileSystem::Handle folder_ = -1;        // the folder it lands in, held
  FileSystem::Handle old_ = -1;           // the file it replaces, held; -1 for none
  std::string target_;                    // the name in that folder it replaces
  std::string aside_;                     // the new file while it exists
  bool in_place_ = false;                 // writing the file itself
  std::uint64_t written_ = 0;             // bytes written in place
  std::vector<unsigned char> old_bytes_;  // what the file written in place held
  bool overwritten_ = false;              // a write or cut in place was tried
  bool unfinished_ = false;               // the new file written since FileSystem::FinishUnique
  std::optional<SignalHold> signals_held_;
};

}  // namespace Runtime
