/*
 * Hands text to one replaceable clipboard handler shared by the whole process.
 */
#include "core/desktop/clipboard.h"

#include "core/base/replaceable.h"
#include "core/text/errors.h"

namespace Runtime {

namespace {
struct ClipboardHook;
auto& Handler() {
  return Replaceable<ClipboardHook, void(const std::string&)>();
}
}  // namespace

void ClipboardSetText(std::string_view text) {
  // Checked first, since calling an empty std::function would throw std::bad_function_call instead
  // of EPlatformError.
  if (!Handler()) throw EPlatformError("Cannot open clipboard");
  Handler()(std::string(text));
}

void SetClipboardHandler(std::function<void(const std::string&)> handler) {
  Handler() = std::move(handler);
}

}  // namespace Runtime
