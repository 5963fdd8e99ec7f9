// Runs the settings file steps of one start, or of a start and a save, as a
// separate process, so that a test can run them as another user, hold them
// between two steps, or kill them in the middle of one.
//
//   settings_probe start              what the program does at start
//   settings_probe save NAME          a start, then a save with the vehicle NAME
//
// Settings, before the command:
//   --names A,B,...    the six-character parts the save's new file tries, in order
//   --hold FILE        before putting the new file in place, create FILE.waiting
//                      and wait (30 s at most) until FILE exists
//   --hold-step NAME   hold before this step instead: OpenFolderOf, OpenInPlace,
//                      ExamineOpen, Duplicate, Read, CreateUnique, Write, Truncate,
//                      FinishUnique, Flush, Close or Replace; NAME:N holds before
//                      its N-th call
//   --kill-at N        SIGKILL this process just before its file step N
//                      (0 first) of the command's last phase
//   --signal-at N:SIG  send signal number SIG to this process there instead
//   --unit N           the save also sets the distance unit (the record's first byte) to N
//   --lines 2          print both lines of each message, as "LINE1 | LINE2"
//
// The process starts as the program does (Runtime::PrepareProcess).
//
// Prints each file error shown, as "start: File Open Error" or "save: ...".
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/process/process_setup.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_messages.h"
#include "support/message_recorder.h"
#include "support/stepping_file_system.h"

namespace {

using TestingSupport::FileStep;

class ProbeFileSystem final : public TestingSupport::SteppingFileSystem {
 public:
  int signal_at = -1;
  int signal = SIGKILL;
  std::string hold;
  FileStep hold_step = FileStep::Replace;
  int hold_call = 1;  // the call of hold_step held before (1 first)

 private:
  void BeforeStep(FileStep step) override {
    if (steps_++ == signal_at) ::kill(::getpid(), signal);
    if (!hold.empty() && step == hold_step && ++hold_step_calls_ == hold_call) Hold();
  }
  void Hold() {
    std::ofstream(hold + ".waiting").put('\n');
    for (int i = 0; i < 3000 && !std::filesystem::exists(hold); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  int steps_ = 0;
  int hold_step_calls_ = 0;
};

bool both_lines = false;

void Print(const char* phase, TestingSupport::MessageRecorder& recorder) {
  for (const auto& m : recorder.shown) {
    std::cout << phase << ": " << m.line1;
    if (both_lines) std::cout << " | " << m.line2;
    std::cout << "\n";
  }
  recorder.shown.clear();
}

int Usage() {
  std::cerr << "usage: settings_probe [--names A,B] [--hold FILE] [--hold-step STEP] "
               "[--kill-at N] [--signal-at N:SIG] [--unit N] [--lines 2] start|save NAME\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Runtime::PrepareProcess();
  std::vector<std::string> args(argv + 1, argv + argc);
  ProbeFileSystem probe;
  std::vector<std::string> names;
  int unit = -1;
  std::size_t i = 0;
  for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
    if (args[i] == "--names") {
      std::stringstream list(args[i + 1]);
      for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    } else if (args[i] == "--hold") {
      probe.hold = args[i + 1];
    } else if (args[i] == "--hold-step") {
      const std::map<std::string, FileStep> steps = {{"OpenFolderOf", FileStep::OpenFolderOf},
                                                     {"ExamineOpen", FileStep::ExamineOpen},
                                                     {"Duplicate", FileStep::Duplicate},
                                                     {"Read", FileStep::Read},
                                                     {"Truncate", FileStep::Truncate},
                                                     {"CreateUnique", FileStep::CreateUnique},
                                                     {"OpenInPlace", FileStep::OpenInPlace},
                                                     {"Write", FileStep::Write},
                                                     {"FinishUnique", FileStep::FinishUnique},
                                                     {"Flush", FileStep::Flush},
                                                     {"Close", FileStep::Close},
                                                     {"Replace", FileStep::Replace}};
      const std::string& at = args[i + 1];
      const std::size_t colon = at.find(':');
      const std::string step = at.substr(0, colon);
      if (!steps.count(step)) return Usage();
      probe.hold_step = steps.at(step);
      if (colon != std::string::npos) probe.hold_call = std::stoi(at.substr(colon + 1));
    } else if (args[i] == "--unit") {
      unit = std::stoi(args[i + 1]);
    } else if (args[i] == "--lines") {
      both_lines = args[i + 1] == "2";
    } else if (args[i] == "--kill-at") {
      probe.signal_at = std::stoi(args[i + 1]);
    } else if (args[i] == "--signal-at") {
      const std::string& at = args[i + 1];
      const std::size_t colon = at.find(':');
      if (colon == std::string::npos) return Usage();
      probe.signal_at = std::stoi(at.substr(0, colon));
      probe.signal = std::stoi(at.substr(colon + 1));
    } else {
      return Usage();
    }
  }
  if (i >= args.size()) return Usage();
  const std::string command = args[i];
  if (!names.empty()) {
    Runtime::SetUniqueNameSource([names, next = std::size_t{0}]() mutable {
      return names[std::min(next++, names.size() - 1)];
    });
  }

  TestingSupport::MessageRecorder recorder;
  Settings::SettingsStore store;
  if (command == "start") {
    Runtime::ScopedFileSystem use(probe);
    Settings::ShowFileOutcome(store.Read(), recorder.messages);
    Print("start", recorder);
    return 0;
  }
  if (command != "save" || i + 1 >= args.size()) return Usage();
  Settings::ShowFileOutcome(store.Read(), recorder.messages);
  Print("start", recorder);
  store.Record().VehicleName.SetText(args[i + 1]);
  if (unit >= 0) store.Record().DistanceUnit = static_cast<std::uint16_t>(unit);
  {
    Runtime::ScopedFileSystem use(probe);
    // The messages printed tell what happened.
    Settings::ShowFileOutcome(store.Write(), recorder.messages);
  }
  Print("save", recorder);
  return 0;
}
