// SPDX-License-Identifier: MIT
// Card identities, the fixed deck order and the shuffle run before every game.
//
// The shuffle is the game's own, not the textbook one: for i = 52 down to 3
// it swaps Deck[i] with Deck[j], j drawn in 1..i-2 (a draw of 0 is repeated
// with the same bound), so there are exactly 50 exchanges and Deck[i] never
// stays put or trades with its neighbour i-1. Every shuffle starts from
// InitialDeck and reseeds the generator from the time of day.
#include "game/cards.h"

#include <utility>

#include "platform/dos.h"

namespace quintgr {

namespace {

constexpr std::array<CardCode, 53> MakeInitialDeck() {
  std::array<CardCode, 53> deck{};
  for (int k = 1; k <= 52; ++k) {
    deck[k] = static_cast<CardCode>(((k - 1) % 13 + 2) * 10 + ((k - 1) / 13 + 1));
  }
  return deck;
}

int PlatformDraw(int n) { return Random(n); }

}  // namespace

const std::array<CardCode, 53> InitialDeck = MakeInitialDeck();
std::array<CardCode, 53> Deck = MakeInitialDeck();

ImageIndex ImageIndexOf(CardCode code) {
  return static_cast<ImageIndex>((code % 10 - 1) * 13 + (code / 10 - 1));
}

int SuitOf(ImageIndex index) { return (index - 1) / 13 + 1; }

int RankOf(ImageIndex index) { return (index - 1) % 13 + 2; }

namespace {

// The 50 exchanges, from InitialDeck, with any draw of 0..n-1.
template <typename Draw>
std::array<CardCode, 53> Shuffled(Draw draw) {
  std::array<CardCode, 53> deck = InitialDeck;
  for (int i = 52; i >= 3; --i) {
    int j = 0;
    while (j == 0) j = draw(i - 1);
    std::swap(deck[j], deck[i]);
  }
  return deck;
}

}  // namespace

void ShuffleDeck(RandomDraw draw) {
  if (draw == nullptr) {
    Randomize();
    draw = PlatformDraw;
  }
  Deck = Shuffled(draw);
}

void ShuffleDeal(std::int32_t deal) {
  RandSeed = static_cast<std::uint32_t>(deal);
  ShuffleDeck(Random);
}

std::array<CardCode, 53> DealDeck(std::int32_t deal) {
  std::uint32_t seed = static_cast<std::uint32_t>(deal);
  return Shuffled([&seed](int n) { return RandomWith(seed, n); });
}

std::uint32_t SeedAfterDeal(std::int32_t deal) {
  std::uint32_t seed = static_cast<std::uint32_t>(deal);
  (void)Shuffled([&seed](int n) { return RandomWith(seed, n); });
  return seed;
}

}  // namespace quintgr
