// SPDX-License-Identifier: MIT
// What the game tells the page around the picture as it goes
// (platform::GameNews): words for a listener ("say": the card to place, where
// each player put it and the totals, the questions, the end) and facts the
// page turns into its own words below the picture ("game": what is played;
// "result": how it ended; "question": the question on the screen; "notice":
// the end notice waits for a click or a key). Names are taken in code page
// 437 and given in UTF-8; facts are fields separated by tabs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flow/turn_state.h"

namespace quintgr {

// "game": "against<tab>NAME<tab>TOTAL<tab>DEAL", "replay<tab>NAME1<tab>NAME2
// <tab>DEAL" (NAME2 empty for a code's one side), "deal<tab>DEAL" or
// "shuffled"; DEAL 0 when there is none.
std::string GameFacts(const GamePlan& plan, std::int32_t deal);
void TellGame(const GamePlan& plan, std::int32_t deal);

// The card in words, as the site's deck shows it: "the queen of hearts".
std::string CardWords(ImageIndex image);

void TellCard(int turn, ImageIndex image);
// After a placement: "Ann: row 2, column 3. Ann 14, Bob 12." (the other
// total only when both play).
void TellPlaced(int player, int column, int row, bool bothPlay);
void TellQuestion(std::string_view question);
void TellEndNotice();
// At the end of a game: the words and the facts "NAME1<tab>TOTAL1<tab>NAME2
// <tab>TOTAL2" (NAME2 and TOTAL2 empty for a code's one side).
void TellGameOver(bool bothPlay);

}  // namespace quintgr
