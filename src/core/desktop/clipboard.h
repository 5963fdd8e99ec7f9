// The system clipboard's text, behind a seam: the desktop layer installs the
// real clipboard, tests record what was placed.
//
//   ClipboardSetText("Van 2 ...\r\n");   // throws EPlatformError when refused
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Runtime {

// Empties the clipboard and places the UTF-8 text on it. Without a clipboard
// installed, or when the installed one refuses, throws EPlatformError.
void ClipboardSetText(std::string_view text);

void SetClipboardHandler(std::function<void(const std::string&)> handler);

}  // namespace Runtime
