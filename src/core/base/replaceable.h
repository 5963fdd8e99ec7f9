// A process-wide function that the module calling it lets others replace:
// the desktop layer installs the real beep, clipboard and text composer,
// tests install recorders and fixed answers. Empty until one is installed;
// each caller says what happens then.
//
//   // beep.cpp
//   struct BeepHook;
//   void MessageBeep(unsigned type) {
//     if (auto& beep = Replaceable<BeepHook, void(unsigned)>()) beep(type);
//   }
//   void SetBeepHandler(std::function<void(unsigned)> handler) {
//     Replaceable<BeepHook, void(unsigned)>() = std::move(handler);
//   }
#pragma once

#include <functional>

namespace Runtime {

// The one function for `Hook` (a type named for what it replaces), made on
// first use so that it is there whenever it is first called.
template <class Hook, class Signature>
std::function<Signature>& Replaceable() {
  static std::function<Signature> function;
  return function;
}

}  // namespace Runtime
