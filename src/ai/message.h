// SPDX-License-Identifier: MIT
// The computer's messages: what the game asks of the engine where it runs
// apart (a worker thread of the program, or the page's Web Worker) and what
// the engine answers, as plain bytes. Both places of work use this one
// codec, so the layout is known here only; the page's JavaScript forwards
// the bytes untouched.
//
// Every message starts with the mark "QG", the version and its kind:
//   'P' prepare: the points table (10 bytes), built-in (0/1), the share of
//       the self-play learning (1..100)
//   'C' choose:  the grid (25 bytes, column by column, 0 empty), the card,
//       the dealt cards (53 bytes of 0/1), the points table (10 bytes), the
//       level (0..2), the share of the level's work (1..100), the seed
//       (8 bytes, least significant first)
//   'A' answer:  the cell's column and row (0 0 for none, and after a
//       preparation)
// A message that is short, long, of another mark, version or kind, or with a
// field out of its range is refused as a whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "ai/computer_player.h"

namespace quintgr::ai {

struct PrepareRequest {
  PointsTable table{};
  bool builtIn = false;  // the built-in table, whose values come with the program
  LearnSettings learn;   // workPercent travels; threads are the place's own
};

struct ChooseRequest {
  Situation situation;
  ChoiceSettings settings;  // level, workPercent and seed travel; cancel and threads do not
};

using Request = std::variant<PrepareRequest, ChooseRequest>;

std::vector<std::uint8_t> EncodeRequest(const Request& request);
std::optional<Request> DecodeRequest(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeAnswer(Cell cell);
std::optional<Cell> DecodeAnswer(std::span<const std::uint8_t> bytes);

}  // namespace quintgr::ai
