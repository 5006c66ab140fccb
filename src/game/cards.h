// SPDX-License-Identifier: MIT
// Card identities, the fixed deck order, the shuffle run before every game,
// and the conversions between a card code and its picture index.
#pragma once

#include <array>
#include <cstdint>

namespace quintgr {

using CardCode = std::int16_t;    // rank * 10 + suit; rank 2..14 (14 ace), suit 1..4
using ImageIndex = std::int16_t;  // 1..52 cards, 53/54 extra pictures, 0 empty cell

// Entries 1..52 (slot 0 unused): suit 1 to 4, within a suit rank 2 to 14.
extern const std::array<CardCode, 53> InitialDeck;
// The shuffled deck of the current game, entries 1..52; 1..25 are dealt.
extern std::array<CardCode, 53> Deck;

ImageIndex ImageIndexOf(CardCode code);  // (code mod 10 - 1) * 13 + (code div 10 - 1)
int SuitOf(ImageIndex index);            // (index - 1) div 13 + 1
int RankOf(ImageIndex index);            // (index - 1) mod 13 + 2

// A draw of a uniform integer in 0..n-1.
using RandomDraw = int (*)(int n);

// Reseeds the generator from the time of day, refills Deck from InitialDeck
// and makes the 50 exchanges: for i = 52 down to 3, j drawn in 1..i-2 (a draw
// of 0 is repeated), Deck[j] and Deck[i] swapped. Tests pass their own draw.
void ShuffleDeck(RandomDraw draw = nullptr);

// Deal number N (1..2^31-1): the same shuffle, with the generator seeded with
// N instead of the time of day, so deal N is the same 25 cards everywhere.
void ShuffleDeal(std::int32_t deal);
// The deck deal N leaves (entries 1..52), worked out aside: neither Deck nor
// the generator of the game is touched.
std::array<CardCode, 53> DealDeck(std::int32_t deal);
// The generator's seed as ShuffleDeal(deal) leaves it, worked out aside.
std::uint32_t SeedAfterDeal(std::int32_t deal);

}  // namespace quintgr
