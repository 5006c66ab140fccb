// SPDX-License-Identifier: MIT
// The computer opponent's choice of a cell. It stands on the cards, the hand
// evaluator and the points table alone: pure functions of what it is given,
// no platform call and no global game state, so it can run on a worker
// thread while the window stays responsive, and in a benchmark without a
// screen.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "game/board.h"
#include "game/cards.h"
#include "game/hands.h"

namespace quintgr::ai {

enum class Level { Easy, Normal, Hard };

// Everything a fair player knows when it places a card.
struct Situation {
  PlayerBoard board{};                   // its own grid, [column][row] 1..5, 0 empty
  ImageIndex card = 0;                   // the card to place, 1..52
  std::array<bool, 53> dealt{};          // dealt[i]: card i came up this game (the current one too)
  PointsTable table{};  // points per HandCategory, the table in force
};

struct Cell {
  int column = 0, row = 0;  // 1..5
};

// How ChooseCell plays: its level and its work.
struct ChoiceSettings {
  Level level = Level::Normal;
  int workPercent = 100;   // share of the level's fixed counts (tests run smaller ones)
  std::uint64_t seed = 0;  // the search's random numbers come from this alone
  const std::atomic<bool>* cancel = nullptr;  // when set, return soon with any empty cell
  int threads = 1;  // cores the search may use; the choice does not depend on it
};

// How hard PrepareComputer works to learn a points table's values.
struct LearnSettings {
  int workPercent = 100;  // share of the fixed number of self-play games (tests use less)
  int threads = 0;        // 0: the machine's cores, at most 8; the values do not depend on it
};

// Learns or loads what the levels need for this points table. Call before
// ChooseCell whenever the table may have changed; cheap when it has not.
void PrepareComputer(const PointsTable& table);
void PrepareComputer(const PointsTable& table, const LearnSettings& learn);

// For builds without the values compiled in (the browser's worker): the
// built-in table's values from its values file (quintgr.values), used by
// PrepareComputer instead of learning them. False, and nothing changed, when
// the file is damaged, of another version, or not the built-in table's.
bool ProvideBuiltInValues(std::span<const std::uint8_t> file);

// For a caller that learned a table itself, round by round (the browser's
// page, over several workers; see Learning in values.h): the learned
// weights, kept for the table as PrepareComputer keeps what it learns.
void ProvideLearnedValues(const PointsTable& table, std::vector<float> weights);

// An empty cell for s.card. The same situation and settings give the same
// cell on every machine, whatever the number of cores. A full board gives
// {0, 0}; a card outside 1..52 gets the first empty cell.
Cell ChooseCell(const Situation& s, const ChoiceSettings& settings);

// The seed of the game's computer (ChoiceSettings::seed) on turn k (1..25)
// of a game whose seed is gameSeed.
std::uint64_t TurnSeed(std::uint64_t gameSeed, int turn);

// What hard's search (the one level that searches) expects the final total
// of the grid to be, in points, with s.card in each of cells: the mean over
// as many rollouts as it gives the cell it chooses, the same ones for every
// cell, from the seed ChooseCell takes. The same on every machine, whatever
// the number of cores. Empty when a cell is taken or off the grid, the card
// is no card, or the work is cancelled.
std::vector<double> ExpectedTotals(const Situation& s, const ChoiceSettings& settings,
                                   std::span<const Cell> cells);

}  // namespace quintgr::ai
