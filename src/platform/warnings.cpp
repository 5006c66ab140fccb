// SPDX-License-Identifier: MIT
#include "platform/warnings.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
std::vector<std::string> &Kept() {
  static std::vector<std::string> kept;
  return kept;
}
} // namespace

void Warn(std::string_view text) {
  std::fprintf(stderr, "quintgr: %.*s\n", static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
  Kept().emplace_back(text);
}

std::vector<std::string> TakeWarnings() { return std::exchange(Kept(), {}); }

namespace {
std::string &Fatal() {
  static std::string fatal;
  return fatal;
}
} // namespace

void NoteFatal(std::string_view text) { Fatal() = text; }

std::string TakeFatal() { return std::exchange(Fatal(), {}); }

} // namespace platform
