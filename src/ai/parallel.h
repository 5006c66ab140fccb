// SPDX-License-Identifier: MIT
// Spreading work over threads. The engine's results never depend on how the
// work was spread, so where no thread can be started (a busy system, or a
// build without threads) the calling thread does that share itself.
#pragma once

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace quintgr::ai {

// How many threads the engine's work is spread over by default: one per
// core, at least 1 and at most 8 (beyond that the work gains too little).
inline int ThreadCount() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8); }

// Runs work(0) .. work(n - 1), each on a thread of its own where one can be
// started, and returns when all are done.
template <class Work>
void RunParallel(int n, const Work& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (int i = 0; i < n; ++i) work(i);
#else
  std::vector<std::thread> pool;
  std::vector<int> inPlace;
  for (int i = 1; i < n; ++i) {
    try {
      pool.emplace_back(work, i);
    } catch (const std::system_error&) {
      inPlace.push_back(i);
    }
  }
  if (n > 0) work(0);
  for (int i : inPlace) work(i);
  for (std::thread& t : pool) t.join();
#endif
}

}  // namespace quintgr::ai
