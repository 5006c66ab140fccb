// SPDX-License-Identifier: MIT
// Game codes: one player's game (its cards in order or its deal number, the
// points table, the kind of player, its name and its 25 cells) as a short
// text of letters, digits, - and _ that fits in a web address.
//
// The bits, in this order: the version (8 bits, 1; 2 when the player asked
// for hints); whether a deal number stands for the cards (1), whether the
// table is the built-in one (1), the kind of player (3), three zero bits
// (in version 2 the first is 1); the deal number (31 bits) or the 25
// cards (6 bits each, picture index - 1); unless built in, the nine points
// (8 bits each); the 25 cells (5 bits each, (column - 1) * 5 + row - 1);
// the name's length (8 bits) and its bytes. Zero bits fill the last byte;
// a CRC-32 of all the bytes before it (4 bytes, high byte first) follows.
// The bytes are written in the URL-safe base64 alphabet, without padding.
// Decoding refuses anything that is not exactly such a text.
#pragma once

#include <string>
#include <string_view>

#include "game/game_record.h"

namespace quintgr {

std::string EncodeGameCode(const PlayerGame& game);
// False, with a sentence for the player in error, when text is no valid code.
// The player's total is worked out from the cells.
bool DecodeGameCode(std::string_view text, PlayerGame& game, std::string& error);

}  // namespace quintgr
