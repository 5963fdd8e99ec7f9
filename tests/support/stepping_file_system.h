// A file system that hands every operation to the real one and tells a hook
// which step comes next, before it happens: for doubles that stop, kill or
// count the program at a chosen step.
//
//   class StopAtReplace final : public SteppingFileSystem {
//     void BeforeStep(FileStep step) override {
//       if (step == FileStep::Replace) throw Stopped{};   // Replace never runs
//     }
//   };
#pragma once

#include "support/pass_through_file_system.h"

namespace TestingSupport {

class SteppingFileSystem : public PassThroughFileSystem {
 protected:
  // Called before each step; the step runs once it returns.
  virtual void BeforeStep(FileStep step) = 0;

 private:
  int RunStep(FileStep step, const std::function<int()>& operation) final {
    BeforeStep(step);
    return operation();
  }
};

}  // namespace TestingSupport
