// The system beep, behind a seam: the desktop layer installs the real sound,
// tests count the calls.
//
//   MessageBeep(0);      // a refused key
//   MessageBeep(0x30);   // a file error (the warning sound)
#pragma once

#include <functional>

namespace Runtime {

constexpr unsigned kBeepDefault = 0;
constexpr unsigned kBeepWarning = 0x30;

void MessageBeep(unsigned type);

// Replaces what MessageBeep does; an empty function makes it silent.
void SetBeepHandler(std::function<void(unsigned)> handler);

}  // namespace Runtime
