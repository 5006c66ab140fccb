// SPDX-License-Identifier: MIT
// The review of a game: the hard level's choice and the search's expected
// totals, card by card, and the review's text.
#include "ai/review.h"

#include <algorithm>
#include <cstdio>

#include "game/splitmix.h"

namespace quintgr::ai {

namespace {

// Whether a card in cell a leaves a grid just like one with it in cell b:
// the same column, or two columns that are both empty (they can be swapped),
// and the same for the rows.
bool LikeCells(const PlayerBoard& board, Cell a, Cell b) {
  // Columns and rows run from 1 to 5 here, and a board entry of 0 is an empty cell.
  auto emptyColumn = [&](int c) {
    for (int r = 1; r <= 5; ++r) {
      if (board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != 0) return false;
    }
    return true;
  };
  auto emptyRow = [&](int r) {
    for (int c = 1; c <= 5; ++c) {
      if (board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != 0) return false;
    }
    return true;
  };
  // With a single card at 1,1 the cells 2,3 and 4,5 are alike, since columns 2 and 4 and rows 3
  // and 5 are all empty; 1,2 and 2,1 are not, because column 1 holds a card. The board must not
  // yet hold the card being placed, or its own column and row would no longer count as empty.
  return (a.column == b.column || (emptyColumn(a.column) && emptyColumn(b.column))) &&
         (a.row == b.row || (emptyRow(a.row) && emptyRow(b.row)));
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // -0.00 reads as a loss of nothing
  std::string s = text;
  // Only minus, zeros and the point are left when the value rounds to zero, so -0.004 at two
  // decimals becomes 0.00 while -0.01 keeps its sign.
  if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
  return s;
}

std::string Pad(std::string text, std::size_t width) {
  // Text already as wide as its column is kept whole: a long entry shifts the line rather than
  // losing characters.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string CellText(Cell c) { return std::to_string(c.column) + "," + std::to_string(c.row); }

}  // namespace

std::uint64_t ReviewSeed(const PlayerGame& game) {
  if (game.deal > 0) return SeedAfterDeal(game.deal);
  std::uint64_t seed = 0;
  // Each step feeds the seed so far into the next, so the order of the cards counts as well as
  // their codes. The product may wrap, which is well defined for unsigned numbers.
  for (CardCode c : game.cards) seed = SplitMix64(seed * 256 + static_cast<std::uint64_t>(c));
  return seed;
}

ReviewedCard ReviewCard(const PlayerGame& game, int k, const ReviewSettings& settings) {
  Situation s;
  s.table = game.table;
  // Only the cards before k go on the board, each where the player put it. For k = 3 the board
  // holds two cards, while three are marked as dealt below.
  for (int t = 1; t < k; ++t) {
    const std::uint8_t cell = game.player.cells[static_cast<std::size_t>(t - 1)];
    s.board[static_cast<std::size_t>(PlacementColumn(cell))][static_cast<std::size_t>(PlacementRow(cell))] =
        ImageIndexOf(game.cards[static_cast<std::size_t>(t - 1)]);
  }
  // Card k counts as dealt though it is not on the board yet; otherwise it would still pass for a
  // card to come.
  for (int t = 1; t <= k; ++t) s.dealt[static_cast<std::size_t>(ImageIndexOf(game.cards[static_cast<std::size_t>(t - 1)]))] = true;
  s.card = ImageIndexOf(game.cards[static_cast<std::size_t>(k - 1)]);

  ChoiceSettings choice;
  choice.level = Level::Hard;
  choice.workPercent = settings.workPercent;
  choice.threads = settings.threads;
  // The seed depends on the game and k alone, so a card reviewed by itself gets the same seed as
  // in a review of the whole game.
  choice.seed = TurnSeed(ReviewSeed(game), k);

  ReviewedCard r;
  r.card = s.card;
  const std::uint8_t placed = game.player.cells[static_cast<std::size_t>(k - 1)];
  r.player = Cell{PlacementColumn(placed), PlacementRow(placed)};
  r.computer = ChooseCell(s, choice);
  r.agreed = LikeCells(s.board, r.player, r.computer);
  // The computer's cell comes first, so that the span can drop the player's when the two agree and
  // totals[0] is the computer's either way.
  const std::array<Cell, 2> both{r.computer, r.player};
  const std::vector<double> totals =
      ExpectedTotals(s, choice, std::span<const Cell>(both.data(), r.agreed ? 1 : 2));
  // With no totals both figures stay 0, and the card costs nothing.
  if (!totals.empty()) {
    r.computerTotal = totals[0];
    // Sharing one total makes the cost of an agreed card exactly 0.
    r.playerTotal = r.agreed ? totals[0] : totals[1];
  }
  return r;
}

GameReview ReviewGame(const PlayerGame& game, const ReviewSettings& settings) {
  GameReview review;
  for (int k = 1; k <= 25; ++k) review.cards[static_cast<std::size_t>(k - 1)] = ReviewCard(game, k, settings);
  return review;
}

double PointsLeft(const GameReview& review) {
  double sum = 0;
  // A cost is negative where the player's cell got the higher total, and then lowers the sum.
  for (const ReviewedCard& c : review.cards) sum += c.Cost();
  return sum;
}

std::vector<int> CostliestCards(const GameReview& review) {
  std::vector<int> order;
  for (int k = 1; k <= 25; ++k) {
    // Less than shows in the figures does not count.
    if (review.cards[static_cast<std::size_t>(k - 1)].Cost() >= 0.005) order.push_back(k);
  }
  // The numbers go in ascending, so a stable sort keeps the earlier card first on a tie: costs of
  // 1.20 for card 4, 0.50 for card 9 and 1.20 for card 17 give 4, 17, 9.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return review.cards[static_cast<std::size_t>(a - 1)].Cost() > review.cards[static_cast<std::size_t>(b - 1)].Cost();
  });
  // Resizing a shorter list would fill it with zeros, which are not card numbers.
  if (order.size() > 3) order.resize(3);
  return order;
}

int AgreedCards(const GameReview& review) {
  return static_cast<int>(std::count_if(review.cards.begin(), review.cards.end(),
                                        [](const ReviewedCard& c) { return c.agreed; }));
}

std::string CardText(ImageIndex card) {
  if (card < 1 || card > 52) return "?";
  static constexpr const char* Ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  static constexpr char kSuits[] = {'C', 'D', 'H', 'S'};
  // RankOf starts at 2 for the deuce and SuitOf at 1, hence the offsets into the two tables.
  return std::string(Ranks[RankOf(card) - 2]) + kSuits[SuitOf(card) - 1];
}

std::string FormatReviewLine(int k, const ReviewedCard& c) {
  // The widths add up to 49, the length of the heading in FormatReview, whose words end where
  // these columns end; change both together.
  return Pad(std::to_string(k), 4) + Pad(CardText(c.card), 5) + Pad(CellText(c.player), 9) +
         Pad(CellText(c.computer), 6) + Pad(Fixed(c.playerTotal, 2), 9) + Pad(Fixed(c.computerTotal, 2), 9) +
         Pad(Fixed(c.Cost(), 2), 7);
}

std::string FormatReview(const PlayerGame& game, const GameReview& review, std::string_view name) {
  std::string text = "Review of " + std::string(name) + "'s game: " +
                     (game.deal > 0 ? "deal " + std::to_string(game.deal) : std::string("shuffled cards")) +
                     ", total " + std::to_string(game.player.total) +
                     (game.player.hinted ? ", with hints" : "") + ".\n";
  text += "Each cell weighed by the final total the hard computer expects of it,\n"
          "knowing what the player knew then.\n\n";
  text += "card        player  hard   player     hard   diff\n";
  for (int k = 1; k <= 25; ++k) text += FormatReviewLine(k, review.cards[static_cast<std::size_t>(k - 1)]) + "\n";
  // The sum is taken before rounding, so it can differ a little from the printed differences added
  // up.
  text += "\nAbout " + Fixed(PointsLeft(review), 1) + " points left on the table.\n";
  const std::vector<int> costliest = CostliestCards(review);
  if (costliest.empty()) {
    text += "No placement cost anything.\n";
  } else {
    text += "Costliest placements:";
    for (std::size_t i = 0; i < costliest.size(); ++i) {
      const ReviewedCard& c = review.cards[static_cast<std::size_t>(costliest[i] - 1)];
      text += std::string(i == 0 ? " " : ", ") + "card " + std::to_string(costliest[i]) + " (" +
              CardText(c.card) + " at " + CellText(c.player) + ", hard " + CellText(c.computer) + ") " +
              Fixed(c.Cost(), 2);
    }
    text += ".\n";
  }
  const int agreed = AgreedCards(review);
  text += "Chose as the hard computer would: " + std::to_string(agreed) + " of 25 cards (" +
          std::to_string(agreed * 4) + " %).\n";
  return text;
}

}  // namespace quintgr::ai
