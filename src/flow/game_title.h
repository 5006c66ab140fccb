// SPDX-License-Identifier: MIT
// What the window's title says of the game in play, outside the 1990
// picture: the deal, the recorded game a challenge plays against, whose game
// a replay shows; and after a challenge or a replay the result, which also
// goes to standard output as the run's last word on that game. Names are
// taken in code page 437 and given back in UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "flow/turn_state.h"

namespace quintgr {

// "Quintagridell", then " - deal 20270103", " - against Alice's 57, deal
// 20270103", " - replay of Ann and Alice's game" or " - replay of Alice's
// game, deal 7 (a code holds one player's game: the right grid stays
// empty)" as the plan and the game's deal say.
std::string GameTitle(const GamePlan& plan, std::int32_t deal);

// "Ann 61, Alice 57: Ann wins by 4" ("... : a draw"); a code's replay has
// one player, "Alice 57". Names as typed, "Player 1" or "Player 2" when
// empty.
std::string ResultLine(const std::string& name1, int total1, const std::string& name2, int total2);
std::string ResultLine(const std::string& name, int total);

}  // namespace quintgr
