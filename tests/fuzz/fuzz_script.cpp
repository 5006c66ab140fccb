// SPDX-License-Identifier: MIT
// Fuzz target: the headless input script parser on arbitrary text.
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  const bool ok = platform::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), events, error);
  if (!ok && error.empty()) __builtin_trap();
  for (const platform::ScriptEvent& e : events) {
    if (e.kind == platform::ScriptEvent::Shot &&
        (e.name.empty() || e.name.find('/') != std::string::npos || e.name.find("..") != std::string::npos)) {
      __builtin_trap();
    }
  }
  return 0;
}
