#include "core/desktop/beep.h"

#include <utility>

namespace runtime {

namespace {
std::function<void(unsigned)>& Handler() {
  static std::function<void(unsigned)> handler;
  return handler;
}
}  // namespace

void MessageBeep(unsigned type) {
  if (Handler()) Handler()(type);
}

void SetBeepHandler(std::function<void(unsigned)> handler) {
  Handler() = std::move(handler);
}

}  // namespace runtime
