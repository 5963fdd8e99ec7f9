#include "core/desktop/clipboard.h"

#include "core/text/errors.h"

namespace runtime {

namespace {
std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}
}  // namespace

void ClipboardSetText(std::string_view text) {
  if (!Handler()) throw EPlatformError("Cannot open clipboard");
  Handler()(std::string(text));
}

void SetClipboardHandler(std::function<void(const std::string&)> handler) {
  Handler() = std::move(handler);
}

}  // namespace runtime
