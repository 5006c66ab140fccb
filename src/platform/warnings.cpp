// SPDX-License-Identifier: MIT
#include "platform/warnings.h"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// The first warnings are kept whole, the rest only counted: a history of
// thousands of damaged lines costs no memory here.
constexpr std::size_t kKeptWarnings = 100;

struct Kept {
  std::vector<std::string> warnings;
  std::size_t leftOut = 0;
  std::string fatal;
};

Kept &TheKept() {
  static Kept kept;
  return kept;
}

} // namespace

void Warn(std::string_view text) {
  std::fprintf(stderr, "quintgr: %.*s\n", static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
  Kept &kept = TheKept();
  if (kept.warnings.size() < kKeptWarnings) {
    kept.warnings.emplace_back(text);
  } else {
    ++kept.leftOut;
  }
}

std::vector<std::string> TakeWarnings(std::size_t *given) {
  Kept &kept = TheKept();
  if (given != nullptr) *given = kept.warnings.size() + kept.leftOut;
  kept.leftOut = 0;
  return std::exchange(kept.warnings, {});
}

void NoteFatal(std::string_view text) { TheKept().fatal = text; }

std::string TakeFatal() { return std::exchange(TheKept().fatal, {}); }

} // namespace platform
