// SPDX-License-Identifier: MIT
// Lines per second through EvaluateLine, for full lines (the end of a game)
// and for partly filled ones (while the grids fill up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/hands.h"

namespace {

std::vector<quintgr::LineCells> MakeLines(int filled) {
  std::mt19937 rng(1990);
  std::vector<quintgr::ImageIndex> deck(52);
  for (int k = 0; k < 52; ++k) deck[k] = static_cast<quintgr::ImageIndex>(k + 1);
  std::vector<quintgr::LineCells> lines(4096);
  for (quintgr::LineCells& line : lines) {
    std::shuffle(deck.begin(), deck.end(), rng);
    line = {};
    for (int c = 0; c < filled; ++c) line[c] = deck[c];
    std::shuffle(line.begin(), line.end(), rng);
  }
  return lines;
}

void BM_EvaluateLine(benchmark::State& state) {
  const std::vector<quintgr::LineCells> lines = MakeLines(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quintgr::EvaluateLine(lines[i]));
    i = (i + 1) % lines.size();
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EvaluateLine)->Arg(5)->Arg(3)->ArgName("cards");
