// Runs the settings file steps of one start, or of a start and a save, as a
// separate process, so that a test can run them as another user, hold them
// between two steps, or kill them in the middle of one.
//
//   settings_probe start              what the program does at start
//   settings_probe save NAME          a start, then a save with the vehicle NAME
//
// Options, before the command:
//   --names A,B,...    the six-character parts the save's new file tries, in order
//   --hold FILE        before putting the new file in place, create FILE.waiting
//                      and wait (30 s at most) until FILE exists
//   --kill-at N        SIGKILL this process just before its file step N
//                      (0 first) of the command's last phase
//
// Prints each file error shown, as "start: File Open Error" or "save: ...".
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/options.h"
#include "settings/opto_logic.h"
#include "support/message_recorder.h"
#include "support/stepping_file_system.h"

namespace {

class ProbeFileSystem final : public testing_support::SteppingFileSystem {
 public:
  int kill_at = -1;
  std::string hold;

  int Replace(const std::string& f, const std::string& t) override {
    if (!hold.empty()) Hold();
    return SteppingFileSystem::Replace(f, t);
  }

 private:
  void BeforeStep(testing_support::FileStep) override {
    if (steps_++ == kill_at) ::kill(::getpid(), SIGKILL);
  }
  void Hold() {
    std::ofstream(hold + ".waiting").put('\n');
    for (int i = 0; i < 3000 && !std::filesystem::exists(hold); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  int steps_ = 0;
};

void Print(const char* phase, testing_support::MessageRecorder& messages) {
  for (const auto& m : messages.shown) std::cout << phase << ": " << m.line1 << "\n";
  messages.shown.clear();
}

int Usage() {
  std::cerr << "usage: settings_probe [--names A,B] [--hold FILE] [--kill-at N] start|save NAME\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ProbeFileSystem probe;
  std::vector<std::string> names;
  std::size_t i = 0;
  for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
    if (args[i] == "--names") {
      std::stringstream list(args[i + 1]);
      for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    } else if (args[i] == "--hold") {
      probe.hold = args[i + 1];
    } else if (args[i] == "--kill-at") {
      probe.kill_at = std::stoi(args[i + 1]);
    } else {
      return Usage();
    }
  }
  if (i >= args.size()) return Usage();
  const std::string command = args[i];
  if (!names.empty()) {
    rtl::SetUniqueNameSource([names, next = std::size_t{0}]() mutable {
      return names[std::min(next++, names.size() - 1)];
    });
  }

  testing_support::MessageRecorder messages;
  if (command == "start") {
    rtl::ScopedFileSystem use(probe);
    Options::ReadConfig();
    Print("start", messages);
    return 0;
  }
  if (command != "save" || i + 1 >= args.size()) return Usage();
  Options::ReadConfig();
  Print("start", messages);
  Options::Config.VehicleName.SetText(args[i + 1]);
  {
    rtl::ScopedFileSystem use(probe);
    Options::WriteConfig();
  }
  Print("save", messages);
  return 0;
}
