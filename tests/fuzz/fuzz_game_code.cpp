// SPDX-License-Identifier: MIT
// Fuzz target: the game code reader on arbitrary text. A code it takes must
// be a game that hangs together and must be the one way to write that game;
// a text it refuses must come with a reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quintgr::PlayerGame game;
  std::string error;
  if (!quintgr::DecodeGameCode(text, game, error)) {
    if (error.rfind("not a valid game code: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!quintgr::CheckPlayerGame(game, error)) __builtin_trap();
  if (quintgr::EncodeGameCode(game) != text) __builtin_trap();
  return 0;
}
