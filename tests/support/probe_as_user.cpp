/*
 * Runs the settings probe as a separate process under a chosen ordinary user, and gives tests the
 * means to prepare files for it and compare what it left. Probe forks and starts the program
 * through setpriv, inside strace when asked, with its standard output on a pipe that Wait drains
 * before it reaps the child. Describe and Take turn a folder tree into comparable text, while
 * TracedCalls and FileChangesIn reduce an strace log to an ordered list of calls or changes.
 * OrdinaryUserTest makes the users and folders first, which needs root.
 */
#include "support/probe_as_user.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

#include "support/temp_folder.h"

namespace TestingSupport {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string OwnerOf(uid_t uid) {
  const passwd* pw = ::getpwuid(uid);
  // An id without an account is shown as its number.
  return pw != nullptr ? pw->pw_name : std::to_string(uid);
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char b[4];
  for (std::uint8_t byte : bytes) {
    // Two digits for each byte, so {1, 171} gives "01AB" and different contents cannot give the
    // same text.
    std::snprintf(b, sizeof b, "%02X", byte);
    text += b;
  }
  return text;
}

}  // namespace

std::string Describe(const fs::path& path) {
  struct stat info {};
  // lstat looks at a link itself, so a dangling link is described as a link, not as missing.
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  char mode[8];
  // Masks off the file type but keeps the set-id and sticky bits: 0100644 gives "0644".
  std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
  const std::string who = std::string(mode) + " " + OwnerOf(info.st_uid);
  if (S_ISLNK(info.st_mode)) return "link -> " + fs::read_symlink(path).string();
  // Answered before any content is read, since opening a FIFO that has no writer would block.
  if (S_ISFIFO(info.st_mode)) return "fifo " + who;
  if (S_ISDIR(info.st_mode)) return "dir " + who;
  // Above 4096 bytes only the size stands for the content, so two large files of equal size, mode
  // and owner look the same.
  if (info.st_size > 4096) return "file " + who + " " + std::to_string(info.st_size) + " bytes";
  return "file " + who + " links " + std::to_string(info.st_nlink) + " " + Hex(ReadBytes(path));
}

Snapshot Take(const fs::path& root) {
  Snapshot shot;
  // Links to folders are listed but not entered. The root itself gets no entry.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    shot[it->path().lexically_relative(root).string()] = Describe(it->path());
  }
  return shot;
}

// Builds the text Describe gives for a small regular file, so a test can write its expectation:
// mode "0644", owner "root", bytes {1, 2} and one link give "file 0644 root links 1 0102".
std::string File(const char* mode, const char* owner, const Bytes& bytes, int links) {
  return std::string("file ") + mode + " " + owner + " links " + std::to_string(links) + " " +
         Hex(bytes);
}

ProbeStart InTeam() {
  ProbeStart start;
  start.groups = kTeam;
  return start;
}
ProbeStart WithoutFileRoom() {
  ProbeStart start;
  start.no_file_size = true;
  return start;
}
ProbeStart Traced(const fs::path& trace) {
  ProbeStart start;
  start.trace = trace.string();
  return start;
}
// FileChangesIn needs a trace made this way, because its patterns expect a path after each
// descriptor.
ProbeStart TracedWithPaths(const fs::path& trace) {
  ProbeStart start = Traced(trace);
  start.trace_paths = true;
  return start;
}

// Returns as soon as the child is forked, so a test can act while the probe runs; Wait then
// collects the output and the exit status.
Probe::Probe(const char* user, const fs::path& folder, const std::vector<std::string>& args,
             const ProbeStart& start) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    // _exit skips the exit handlers and buffered output copied from the test process. 126 means
    // the folder could not be entered, 127 that the command could not be started.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (start.no_file_size || start.file_size_limit != RLIM_INFINITY) {
      // The limit is inherited through exec, so it also holds for strace and its log file. Output
      // through the pipe is not affected.
      const rlim_t bytes = start.no_file_size ? 0 : start.file_size_limit;
      const rlimit limit{bytes, bytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<std::string> command;
    if (!start.trace.empty() || !start.inject.empty()) {
      // LeakSanitizer cannot work under ptrace (it then ends the probe with
      // an error): a traced probe of the sanitizer build runs without it.
      const char* asan = ::getenv("ASAN_OPTIONS");
      // Keeps options already set and puts the new one last: "a=1" becomes "a=1:detect_leaks=0".
      const std::string options = asan != nullptr ? std::string(asan) + ":" : std::string();
      ::setenv("ASAN_OPTIONS", (options + "detect_leaks=0").c_str(), 1);
      // -f follows child processes and puts a process id before each logged line, which
      // TracedCalls strips. With only an injection asked for, the log is thrown away.
      command = {"strace", "-f", "-qq", "-o", start.trace.empty() ? "/dev/null" : start.trace};
      if (!start.trace.empty()) {
        command.insert(command.end(),
                       {"-e",
                        "trace=openat,write,fsync,fdatasync,fchmod,fchown,fsetxattr,rename,"
                        "renameat,renameat2,unlinkat,ftruncate"});
      }
      if (!start.inject.empty()) command.insert(command.end(), {"-e", "inject=" + start.inject});
      if (start.trace_paths) command.push_back("-y");
    }
    // setpriv comes after strace, so only the probe loses root and strace can still write its log
    // anywhere. The user's name also serves as the group name, so a group called that must exist.
    const std::vector<std::string> as_user = {
        "setpriv", std::string("--reuid=") + user, std::string("--regid=") + user,
        start.groups.empty() ? "--clear-groups" : "--groups=" + start.groups, TOVY_SETTINGS_PROBE};
    command.insert(command.end(), as_user.begin(), as_user.end());
    command.insert(command.end(), args.begin(), args.end());
    // The pointers lead into the strings of `command`, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // Only the parent gets here. It has just closed its own write end; while that stayed open, Wait
  // would never see the end of the output.
  pid_ = pid;
  out_fd_ = pipe_fds[0];
}

Outcome Probe::Wait() {
  Outcome outcome;
  // One limit of 20 seconds for the whole run; the time left is worked out again before each poll,
  // so steady output does not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char buffer[512];
  for (;;) {
    pollfd p{out_fd_, POLLIN, 0};
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          deadline - std::chrono::steady_clock::now())
                                          .count());
    if (left <= 0) {
      ::kill(pid_, SIGKILL);
      // `killed` becomes true in this case too, so this mark is what tells a timeout from a probe
      // that killed itself.
      outcome.out += "<hung>";
      break;
    }
    // A timeout or an interrupted poll goes back to the deadline check.
    if (::poll(&p, 1, left) <= 0) continue;
    const ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    outcome.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out_fd_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // An exit with 2 gives false, 0 and 2; a death by SIGKILL gives true, 9 and -1.
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

Outcome RunAs(const char* user, const fs::path& folder, const std::vector<std::string>& args,
              const ProbeStart& start) {
  return Probe(user, folder, args, start).Wait();
}

void Own(const fs::path& path, const char* user, mode_t mode) {
  const passwd* pw = ::getpwnam(user);
  // A failed ASSERT leaves only this function; the caller carries on.
  ASSERT_NE(pw, nullptr);
  ASSERT_EQ(::lchown(path.c_str(), pw->pw_uid, pw->pw_gid), 0) << path;
  // chmod follows links and would change the target instead. It comes after lchown because a
  // change of owner can clear set-id bits.
  if (!fs::is_symlink(path)) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
}

void Put(const fs::path& path, const Bytes& bytes, const char* user, mode_t mode) {
  WriteBytes(path, bytes);
  Own(path, user, mode);
}

bool WaitFor(const fs::path& path) {
  // Gives up after about 20 seconds, 2000 times 10 ms; the last look below still counts a file
  // that appeared during the final sleep.
  for (int i = 0; i < 2000 && !fs::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fs::exists(path);
}

int Shell(const std::string& command) {
  // Gives the raw status of std::system: 0 is success, but on Linux an exit code of 1 comes back
  // as 256. The redirection covers only the last command of a list.
  return std::system((command + " >/dev/null 2>&1").c_str());
}

void Group(const fs::path& path, const char* group) {
  const struct group* g = ::getgrnam(group);
  ASSERT_NE(g, nullptr);
  // An owner of -1 leaves the owner as it is.
  ASSERT_EQ(::lchown(path.c_str(), static_cast<uid_t>(-1), g->gr_gid), 0) << path;
}

std::string AccessOf(const fs::path& path) {
  // The header line with the file name is dropped so that the access of two different files can be
  // compared.
  const std::string command = "getfacl -p " + path.string() + " 2>/dev/null | grep -v '^# file'";
  std::string text;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, out) != nullptr) text += line;
    ::pclose(out);
  }
  return text;
}

std::map<std::string, std::string> AttributesOf(const fs::path& path) {
  std::map<std::string, std::string> attributes;
  std::string names(1 << 16, '\0');
  const ssize_t length = ::llistxattr(path.c_str(), names.data(), names.size());
  // The names are packed one after another, each ended by a zero byte. For "user.a" and "user.bc"
  // the length is 15 and `at` goes 0, 7, 15. A failed listing gives -1, so the loop does not run
  // and the map stays empty.
  for (ssize_t at = 0; at < length;) {
    const std::string name = names.c_str() + at;
    at += static_cast<ssize_t>(name.size()) + 1;
    std::string value(1 << 16, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    // An attribute whose value cannot be read still appears, with an empty value.
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    attributes[name] = value;
  }
  return attributes;
}

ino_t InodeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // A different number after a save shows that a new file took the name; the same one fits a
  // rewrite in place. A missing path gives 0.
  return info.st_ino;
}

std::vector<std::string> TracedCalls(const fs::path& trace) {
  std::vector<std::string> calls;
  const Bytes bytes = ReadBytes(trace);
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(text, line);) {
    // Skips the process id and the padding after it: in "1234  openat(" the id ends at 4 and the
    // call starts at 6. A line without a space is dropped.
    const std::size_t call = line.find_first_not_of(' ', line.find(' '));
    if (call != std::string::npos) calls.push_back(line.substr(call));
  }
  return calls;
}

std::vector<std::string> FileChangesIn(const fs::path& trace) {
  // Matches a descriptor with its path, such as 3</tmp/a>, and captures the path alone.
  const std::string fd = R"((?:AT_FDCWD|\d+)<([^>]*)>)";
  const std::string name = R"#("([^"]*)")#";
  // Must stay the last captured group of each pattern that builds a change, as the failure check
  // at the end of the loop reads the last group.
  const std::string result = R"(\) = (-?\d+).*$)";
  const std::regex open("^openat\\(" + fd + ", " + name + ", ([A-Z_|]+).*" + result);
  const std::regex write("^write\\(" + fd + ", .*, (\\d+)" + result);
  const std::regex sync("^f(?:data)?sync\\(" + fd + result);
  const std::regex truncate("^ftruncate\\(" + fd + ", .*" + result);
  const std::regex rename_at("^renameat2?\\(" + fd + ", " + name + ", " + fd + ", " + name +
                             "(?:, [^)]*)?" + result);
  const std::regex rename("^rename\\(" + name + ", " + name + result);
  const std::regex remove("^unlinkat\\(" + fd + ", " + name + ", .*" + result);
  const std::regex any(
      "^(openat|write|fsync|fdatasync|ftruncate|rename|renameat|renameat2|"
      "unlinkat)\\(.*");
  std::vector<std::string> changes;
  for (const std::string& call : TracedCalls(trace)) {
    std::smatch m;
    std::string change;
    if (std::regex_match(call, m, open)) {
      const std::string flags = m[3];
      // An open that cannot create a file is left out of the list.
      if (flags.find("O_CREAT") == std::string::npos) continue;
      const bool only_new = flags.find("O_EXCL") != std::string::npos;
      change = (only_new ? "create new " : "create ") + m[1].str() + "/" + m[2].str();
    } else if (std::regex_match(call, m, write)) {
      // A pipe is no file: the sanitizer build's run-time writes to its own.
      if (m[1].str().rfind("pipe:[", 0) == 0) continue;
      // The number is the size asked for, not the size written.
      change = "write " + m[2].str() + " " + m[1].str();
    } else if (std::regex_match(call, m, sync)) {
      change = "sync " + m[1].str();
    } else if (std::regex_match(call, m, truncate)) {
      change = "truncate " + m[1].str();
    } else if (std::regex_match(call, m, rename_at)) {
      change = "rename " + m[1].str() + "/" + m[2].str() + " -> " + m[3].str() + "/" + m[4].str();
    } else if (std::regex_match(call, m, rename)) {
      change = "rename " + m[1].str() + " -> " + m[2].str();
    } else if (std::regex_match(call, m, remove)) {
      change = "remove " + m[1].str() + "/" + m[2].str();
    } else if (std::regex_match(call, any)) {
      // A watched call its own pattern does not fit, such as one logged without paths, is kept as
      // it stands, so a comparison shows it instead of losing it.
      changes.push_back(call);
      continue;
    } else {
      // Mode, owner and attribute changes end up here; only TracedCalls shows them.
      continue;
    }
    // A negative result marks the change: "rename /w/a -> /w/b failed".
    if (m[m.size() - 1].str().rfind('-', 0) == 0) change += " failed";
    changes.push_back(change);
  }
  return changes;
}

void OrdinaryUserTest::SetUpTestSuite() {
  if (::geteuid() != 0) return;
  if (::getgrnam(kTeam) == nullptr) {
    // The result is not needed, because SetUp looks the accounts up again and skips the test if
    // one is missing.
    [[maybe_unused]] int ignored =
        std::system((std::string("groupadd --system ") + kTeam + " >/dev/null 2>&1").c_str());
  }
  for (const char* user : {kUser, kOther}) {
    if (::getpwnam(user) == nullptr) {
      const std::string command = std::string("useradd --system --no-create-home ") +
                                  "--shell /usr/sbin/nologin " + user + " >/dev/null 2>&1";
      [[maybe_unused]] int ignored = std::system(command.c_str());
    }
  }
}

void OrdinaryUserTest::SetUp() {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to make two ordinary users and run the program as each";
  }
  if (::getpwnam(kUser) == nullptr || ::getpwnam(kOther) == nullptr ||
      ::getgrnam(kTeam) == nullptr) {
    GTEST_SKIP() << "could not make the users " << kUser << " and " << kOther << " and the group "
                 << kTeam << " (useradd, groupadd)";
  }
  ::umask(022);
  // mkdtemp writes the final name into this string. It makes the folder for its owner alone, so
  // the mode is widened below to let the ordinary users through.
  std::string pattern = (fs::temp_directory_path() / "tovy-safety-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  ::chmod(root_.c_str(), 0755);
  work_ = root_ / "work";
  fs::create_directory(work_);
  Own(work_, kUser, 0755);
  fs::create_directory(root_ / "private");  // the user's own files elsewhere
  Own(root_ / "private", kUser, 0700);
  fs::create_directory(root_ / "control");  // where a held probe waits
  // Open to everyone, so a held probe can create its waiting file here as either user.
  Own(root_ / "control", kUser, 0777);
}

void OrdinaryUserTest::TearDown() {
  // Still empty when SetUp skipped before making the folder.
  if (root_.empty()) return;
  // The mount and the append-only mark must go first, or the folder could not be removed.
  // Detaching works even while something still uses the mount.
  if (mounted_) ::umount2(work_.c_str(), MNT_DETACH);
  if (append_only_) Shell("chattr -a " + work_.string());
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

bool OrdinaryUserTest::MountFullDisk() {
  if (::mount("tovy", work_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
  // Set before anything else can fail, so TearDown always undoes the mount.
  mounted_ = true;
  // The new file system hides the old folder along with its owner, so the owner is set again.
  Own(work_, kUser, 0755);
  // dd has no count and stops when the 64k are used up; its failure is the expected end.
  const std::string fill =
      "dd if=/dev/zero of=" + (work_ / "filler").string() + " bs=4k >/dev/null 2>&1; sync";
  [[maybe_unused]] int ignored = std::system(fill.c_str());
  Own(work_ / "filler", kUser, 0644);
  return true;
}

}  // namespace TestingSupport
