/*
 * Passes beep requests to one replaceable handler shared by the whole process.
 */
#include "core/desktop/beep.h"

#include <utility>

#include "core/base/replaceable.h"

namespace Runtime {

namespace {
struct BeepHook;
auto& Beep() {
  return Replaceable<BeepHook, void(unsigned)>();
}
}  // namespace

void MessageBeep(unsigned type) {
  // With no handler installed, the request is dropped silently.
  if (Beep()) Beep()(type);
}

void SetBeepHandler(std::function<void(unsigned)> handler) {
  Beep() = std::move(handler);
}

}  // namespace Runtime
