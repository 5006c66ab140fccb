// SPDX-License-Identifier: MIT
// quintgr-ai: measures the computer opponent.
//
//   quintgr-ai bench [--deals=N] [--first=DEAL] [--level=LIST] [--table=FILE]
//                    [--values=FILE] [--threads=N] [--learn-percent=P]
//                    [--scores=FILE]
//
// plays deal numbers FIRST .. FIRST+N-1 (the game's own shuffle, as
// `quintgr --deal=N` plays them) with each player and prints its mean final
// score, the standard error of the mean, the share of won games, and the
// mean and largest thinking time per card (processor time of the one core
// the game ran on). Deals are spread over threads; each game runs on one.
// A game is won at 70 points on the built-in table, at 200 on the kAmerican
// one, and on another table at the mark its file gives in a comment line
// "; Won game: N" (the game reads no line that begins with ';'), else at 70.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai/computer_player.h"
#include "ai/levels.h"
#include "ai/parallel.h"
#include "ai/search.h"
#include "ai/values.h"
#include "game/cards.h"
#include "game/hands.h"
#include "game/score_table_file.h"

namespace {

using namespace quintgr;
using namespace quintgr::ai;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Player {
  std::string name;
  std::string what;
  // Chooses a cell for the situation; deal is the deal number (seeds the player).
  std::function<Cell(const Situation&, std::int32_t deal)> choose;
};

struct GameResult {
  int points = 0;
  double seconds = 0;
  double worst = 0;
};

using Deal = std::array<ImageIndex, 25>;

GameResult PlayDeal(const Player& player, const Deal& deal, std::int32_t number,
                    const PointsTable& table) {
  Situation s;
  s.table = table;
  GameResult result;
  for (ImageIndex card : deal) {
    s.card = card;
    s.dealt[static_cast<std::size_t>(card)] = true;
    const double start = ThreadSeconds();
    const Cell cell = player.choose(s, number);
    const double spent = ThreadSeconds() - start;
    result.seconds += spent;
    result.worst = std::max(result.worst, spent);
    if (cell.column < 1 || cell.column > 5 || cell.row < 1 || cell.row > 5 ||
        s.board[cell.column][cell.row] != 0) {
      std::fprintf(stderr, "quintgr-ai: %s chose a taken or missing cell\n", player.name.c_str());
      std::exit(1);
    }
    s.board[cell.column][cell.row] = card;
  }
  for (int i = 1; i <= 5; ++i) {
    const LineCells column{s.board[i][1], s.board[i][2], s.board[i][3], s.board[i][4],
                           s.board[i][5]};
    const LineCells row{s.board[1][i], s.board[2][i], s.board[3][i], s.board[4][i], s.board[5][i]};
    result.points += table[ClassifyLine(column)] + table[ClassifyLine(row)];
  }
  return result;
}

Turn TurnOf(const Situation& s) {
  const Position p = MakePosition(s.board, s.dealt);
  Turn turn{p.grid, p.unseen, s.card - 1};
  turn.unseen.Remove(turn.card);
  return turn;
}

Cell CellOf(int cell) { return {ColumnOf(cell) + 1, RowOf(cell) + 1}; }

std::uint64_t TurnSeed(const Situation& s, std::int32_t deal) {
  const Turn t = TurnOf(s);
  return MixSeed(static_cast<std::uint64_t>(deal), static_cast<std::uint64_t>(t.grid.Empties()),
                 static_cast<std::uint64_t>(t.card));
}

std::vector<Player> AllPlayers() {
  std::vector<Player> players;
  players.push_back({"random", "random placement", [](const Situation& s, std::int32_t deal) {
                       Rng rng(TurnSeed(s, deal));
                       return CellOf(RandomCell(TurnOf(s), rng));
                     }});
  players.push_back(
      {"greedy", "best points now, ties at random", [](const Situation& s, std::int32_t deal) {
         Rng rng(TurnSeed(s, deal));
         return CellOf(ImmediateGreedyCell(TurnOf(s), s.table, rng));
       }});
  players.push_back({"mc-random", "flat Monte Carlo, 1000 random rollouts per cell",
                     [](const Situation& s, std::int32_t deal) {
                       SearchEffort effort;
                       effort.rollouts = 1000;
                       effort.randomRollouts = true;
                       // The values only order the cells; every cell is searched.
                       static const Values none = InitialValues(s.table);
                       return CellOf(MonteCarloCell(TurnOf(s), none, effort, TurnSeed(s, deal)));
                     }});
  players.push_back(
      {"values", "greedy on the learned line values", [](const Situation& s, std::int32_t) {
         const Turn t = TurnOf(s);
         return CellOf(ValueGreedyCell(t.grid, t.unseen, t.card, *ComputerValues(s.table)));
       }});
  players.push_back(
      {"lookahead", "the values one card ahead", [](const Situation& s, std::int32_t) {
         return CellOf(LookAheadCell(TurnOf(s), *ComputerValues(s.table), 25));
       }});
  const std::pair<const char*, Level> levels[] = {
      {"easy", Level::Easy}, {"normal", Level::Normal}, {"hard", Level::Hard}};
  for (const auto& [name, level] : levels) {
    players.push_back(
        {name, std::string("level ") + name, [level](const Situation& s, std::int32_t deal) {
           ChoiceSettings settings;
           settings.level = level;
           settings.seed = static_cast<std::uint64_t>(deal);
           return ChooseCell(s, settings);
         }});
  }
  return players;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = std::stoll(text);
  return out >= low && out <= high;
}

// The points that make a won game on this table (see the top of the file).
int WonMark(const PointsTable& table, const std::string& tableFile) {
  constexpr PointsTable kAmerican = {100, 75, 50, 15, 25, 10, 20, 5, 2, 0};
  int mark = table == kAmerican ? 200 : 70;
  if (tableFile.empty()) return mark;
  std::ifstream in(tableFile, std::ios::binary);
  constexpr std::string_view kKey = "; Won game:";
  std::string line;
  while (std::getline(in, line, '\n')) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.compare(first, kKey.size(), kKey) != 0) continue;
    const std::size_t at = line.find_first_not_of(' ', first + kKey.size());
    long long points = 0;
    if (at != std::string::npos && ParseNumber(line.substr(at), 1, 10 * 255, points)) {
      return static_cast<int>(points);
    }
  }
  return mark;
}

int Usage() {
  std::fprintf(stderr,
               "usage: quintgr-ai bench [--deals=N] [--first=DEAL] [--level=LIST] "
               "[--table=FILE] [--values=FILE] [--threads=N] [--learn-percent=P]\n"
               "                         [--scores=FILE]\n"
               "  LIST: comma-separated players out of random,greedy,mc-random,values,lookahead,\n"
               "        easy,normal,hard\n"
               "        (default: all)\n"
               "  P: learn the table's values afresh with P %% of the game's self-play\n"
               "  --values: play the built-in points with this values file (quintgr.values)\n"
               "  --scores: write every game's points to FILE (player, deal, points a line)\n");
  return 2;
}

int Bench(int argc, char** argv) {
  long long deals = 1000;
  long long first = 1;
  long long threads = ai::ThreadCount();
  long long learnPercent = 0;  // 0: as the game does
  std::string levelList;
  std::string tableFile;
  std::string valuesFile;
  std::string scoresFile;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string(name) + "=";
      return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("--deals")) {
      if (!ParseNumber(v, 1, 10000000, deals)) return Usage();
    } else if (const char* v2 = value("--first")) {
      if (!ParseNumber(v2, 1, 2147483647, first)) return Usage();
    } else if (const char* v3 = value("--threads")) {
      if (!ParseNumber(v3, 1, 256, threads)) return Usage();
    } else if (const char* v6 = value("--learn-percent")) {
      if (!ParseNumber(v6, 1, 100000, learnPercent)) return Usage();
    } else if (const char* v4 = value("--level")) {
      levelList = v4;
    } else if (const char* v5 = value("--table")) {
      tableFile = v5;
    } else if (const char* v7 = value("--values")) {
      valuesFile = v7;
    } else if (const char* v8 = value("--scores")) {
      scoresFile = v8;
    } else {
      return Usage();
    }
  }
  if (first + deals - 1 > 2147483647) {
    std::fprintf(stderr, "quintgr-ai: deal numbers go up to 2147483647\n");
    return 2;
  }
  if (!tableFile.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(tableFile, ec)) {
      std::fprintf(stderr, "quintgr-ai: cannot read the points file %s\n", tableFile.c_str());
      return 1;
    }
    LoadScoreTable(tableFile);
  }
  const PointsTable table = ScoreTable;
  if (!valuesFile.empty()) {
    std::ifstream in(valuesFile, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "quintgr-ai: cannot read the values file %s\n", valuesFile.c_str());
      return 1;
    }
    if (!ProvideBuiltInValues(bytes)) {
      std::fprintf(stderr, "quintgr-ai: %s is not a values file of the built-in points\n",
                   valuesFile.c_str());
      return 1;
    }
  }

  std::vector<Player> players = AllPlayers();
  if (!levelList.empty()) {
    std::vector<Player> chosen;
    std::size_t at = 0;
    while (at <= levelList.size()) {
      const std::size_t comma = std::min(levelList.find(',', at), levelList.size());
      const std::string name = levelList.substr(at, comma - at);
      auto it = std::find_if(players.begin(), players.end(),
                             [&](const Player& p) { return p.name == name; });
      if (it == players.end()) {
        std::fprintf(stderr, "quintgr-ai: no player named '%s'\n", name.c_str());
        return Usage();
      }
      chosen.push_back(*it);
      at = comma + 1;
    }
    players = chosen;
  }

  std::vector<Deal> cards(static_cast<std::size_t>(deals));
  for (long long d = 0; d < deals; ++d) {
    ShuffleDeal(static_cast<std::int32_t>(first + d));
    for (int k = 0; k < 25; ++k) {
      cards[static_cast<std::size_t>(d)][static_cast<std::size_t>(k)] = ImageIndexOf(Deck[k + 1]);
    }
  }

  // The built-in table's values come with the program (or --values);
  // another table is learned as the game learns it, on the bench's threads.
  const bool builtIn = learnPercent == 0 && table == kBuiltInScoreTable;
  const auto learnStart = std::chrono::steady_clock::now();
  if (builtIn) {
    PrepareComputer(table);
  } else {
    LearnSettings learn;
    learn.workPercent = learnPercent > 0 ? static_cast<int>(learnPercent) : 100;
    learn.threads = static_cast<int>(threads);
    PrepareComputer(table, learn);
  }
  const double learnSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - learnStart).count();

  std::FILE* scores = nullptr;
  if (!scoresFile.empty()) {
    scores = std::fopen(scoresFile.c_str(), "w");
    if (scores == nullptr) {
      std::fprintf(stderr, "quintgr-ai: cannot write the scores file %s\n", scoresFile.c_str());
      return 1;
    }
  }
  std::printf("points table:");
  for (int c = 0; c < 9; ++c) std::printf(" %d", table[static_cast<std::size_t>(c)]);
  std::printf("\ndeals %lld..%lld, %lld threads; preparing the values took %.2f s%s\n\n", first,
              first + deals - 1, threads, learnSeconds,
              builtIn ? " (built in)" : "");
  const int won = WonMark(table, tableFile);
  std::printf("| player | mean | std. error | reaching %d | mean ms/card | max ms/card |\n", won);
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const Player& player : players) {
    std::vector<GameResult> results(static_cast<std::size_t>(deals));
    std::atomic<long long> next{0};
    auto work = [&] {
      for (long long d = next++; d < deals; d = next++) {
        results[static_cast<std::size_t>(d)] =
            PlayDeal(player, cards[static_cast<std::size_t>(d)],
                     static_cast<std::int32_t>(first + d), table);
      }
    };
    std::vector<std::thread> pool;
    for (long long t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    double sum = 0, sumSq = 0, seconds = 0, worst = 0;
    long long wins = 0;
    for (const GameResult& r : results) {
      sum += r.points;
      sumSq += static_cast<double>(r.points) * r.points;
      seconds += r.seconds;
      worst = std::max(worst, r.worst);
      wins += r.points >= won;
    }
    const double n = static_cast<double>(deals);
    const double mean = sum / n;
    const double variance = n > 1 ? (sumSq - n * mean * mean) / (n - 1) : 0;
    std::printf("| %s | %.1f | %.2f | %.1f %% | %.3f | %.3f |\n", player.name.c_str(), mean,
                std::sqrt(std::max(0.0, variance) / n), 100.0 * static_cast<double>(wins) / n,
                1000.0 * seconds / (n * 25), 1000.0 * worst);
    std::fflush(stdout);
    if (scores != nullptr) {
      for (long long d = 0; d < deals; ++d) {
        std::fprintf(scores, "%s %lld %d\n", player.name.c_str(), first + d,
                     results[static_cast<std::size_t>(d)].points);
      }
    }
  }
  if (scores != nullptr && std::fclose(scores) != 0) {
    std::fprintf(stderr, "quintgr-ai: cannot write the scores file %s\n", scoresFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "bench") return Bench(argc, argv);
  return Usage();
}
