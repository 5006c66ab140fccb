// SPDX-License-Identifier: MIT
// splitmix64: one 64-bit number mixed into another whose bits all depend on
// it. The computer's random numbers and the seeds of its turns come from it.
#pragma once

#include <cstdint>

namespace quintgr {

// The step splitmix64 adds to its state before each number.
constexpr std::uint64_t kSplitMixStep = 0x9e3779b97f4a7c15ull;

// The number splitmix64 gives for the state x (before its step is added).
constexpr std::uint64_t SplitMix64(std::uint64_t x) {
  std::uint64_t z = x + kSplitMixStep;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace quintgr
