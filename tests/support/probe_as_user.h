// Running settings_probe as an ordinary user, and what a folder holds
// afterwards: for tests of the settings file in folders other users share.
//
// Root ignores permissions, so the users are made once (useradd, groupadd)
// and the probe runs as one of them (setpriv), optionally under strace,
// which can also inject system call faults. Without root, OrdinaryUserTest
// skips every test.
//
//   Put(work_ / "TovyV300.cfg", bytes, kUser, 0644);       // as kUser owns it
//   const Outcome save = RunAs(kUser, work_, {"save", "Van"});
//   EXPECT_EQ(save.out, "");                               // no file error shown
//   EXPECT_EQ(Work(), (Snapshot{{"TovyV300.cfg", File("0644", kUser, kVan)}}));
//
// The test program must define TOVY_SETTINGS_PROBE, the probe's path, when
// it compiles probe_as_user.cpp.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestingSupport {

inline constexpr const char* kUser = "tovysafe1";   // who runs the program
inline constexpr const char* kOther = "tovysafe2";  // another user of a shared folder
inline constexpr const char* kTeam = "tovyteam";    // a group both users are in

// ----------------------------------------------------------------------------
// What a folder holds: each name below it with its kind, mode, owner and bytes.

// One name, not following a link:
//   "file 0644 tovysafe1 links 1 0B4D61..."   a regular file: mode, owner, names, bytes in hex
//   "file 0644 tovysafe1 65536 bytes"          a file over 4096 bytes: its size alone
//   "link -> conf/real.cfg"  "fifo 0644 tovysafe1"  "dir 0755 tovysafe1"  "missing"
std::string Describe(const std::filesystem::path& path);

// Each name below `root`, relative to it, with its Describe.
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::filesystem::path& root);

// What Describe says of a regular file with these mode, owner, bytes and names.
std::string File(const char* mode, const char* owner, const std::vector<std::uint8_t>& bytes,
                 int links = 1);

// ----------------------------------------------------------------------------
// Running the probe as a user.

struct Outcome {
  bool killed = false;  // by SIGKILL
  int signal = 0;       // the signal that ended it, 0 if it exited
  int exit_code = -1;
  std::string out;
};

// How the probe's process is started beyond its user.
struct ProbeStart {
  std::string groups;                      // supplementary groups (setpriv --groups), none if empty
  bool no_file_size = false;               // as under "ulimit -f 0"
  rlim_t file_size_limit = RLIM_INFINITY;  // bytes, as under "ulimit -f" (in blocks)
  std::string inject;        // system call faults strace injects (its -e inject=), if set
  std::string trace;         // strace's system calls into this file, if set
  bool trace_paths = false;  // each descriptor in the trace with its path (strace -y)
};

ProbeStart InTeam();           // in kTeam
ProbeStart WithoutFileRoom();  // no_file_size
ProbeStart Traced(const std::filesystem::path& trace);
ProbeStart TracedWithPaths(const std::filesystem::path& trace);

// A probe running, started at once; Wait must be called to end it.
class Probe {
 public:
  // Starts settings_probe in `folder` as `user`, with `args`.
  Probe(const char* user, const std::filesystem::path& folder, const std::vector<std::string>& args,
        const ProbeStart& start = {});

  // Waits (20 s at most: a hung probe is killed and counts as a failure).
  Outcome Wait();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
};

// Starts the probe and waits for it.
Outcome RunAs(const char* user, const std::filesystem::path& folder,
              const std::vector<std::string>& args, const ProbeStart& start = {});

// ----------------------------------------------------------------------------
// Files as root lays them out and reads them.

// Gives `path` to `user` (and the user's group) with `mode`; a link keeps its mode.
void Own(const std::filesystem::path& path, const char* user, mode_t mode);
// Writes `bytes` to `path`, then Own.
void Put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
         const char* user, mode_t mode);
// Waits until `path` exists (20 s at most); whether it does.
bool WaitFor(const std::filesystem::path& path);
// Runs a shell command with its output dropped; its exit status.
int Shell(const std::string& command);
// Gives `path` to `group`, its owner unchanged.
void Group(const std::filesystem::path& path, const char* group);
// The owner, group, mode and access list of a file, as getfacl gives them.
std::string AccessOf(const std::filesystem::path& path);
// Every extended attribute of a file, as root reads them (trusted.* too).
std::map<std::string, std::string> AttributesOf(const std::filesystem::path& path);
ino_t InodeOf(const std::filesystem::path& path);

// ----------------------------------------------------------------------------
// What strace wrote.

// The system calls of one run of the probe, as strace wrote them, each
// without its process number.
std::vector<std::string> TracedCalls(const std::filesystem::path& trace);

// What a traced run did to files, in order, each file and folder named by
// the full path strace -y gives its descriptor:
//   "create new P"  openat with O_CREAT|O_EXCL   "create P"  with O_CREAT alone
//   "write N P"     N bytes asked for             "sync P"    fsync or fdatasync
//   "truncate P"    "rename P -> Q"               "remove P"
// and " failed" after a call that failed. Opening without creating is left
// out; a call of these kinds in any other form is kept whole.
std::vector<std::string> FileChangesIn(const std::filesystem::path& trace);

// ----------------------------------------------------------------------------

// Makes kUser, kOther and kTeam once, and gives each test a fresh folder
// root_ holding work_ (kUser's, 0755: where the probe runs), private
// (kUser's, 0700: the user's own files elsewhere) and control (0777: where
// a held probe waits). TearDown removes it all.
class OrdinaryUserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A small disk in the work folder, filled up; false when none can be mounted.
  bool MountFullDisk();

  // What the work folder and the private folder hold.
  Snapshot Work() { return Take(work_); }
  Snapshot Private() { return Take(root_ / "private"); }

  std::filesystem::path root_, work_;
  bool mounted_ = false;
  bool append_only_ = false;  // TearDown clears the work folder's append-only flag
};

}  // namespace TestingSupport
