// The game history file; see game_history.h.
#include "app/game_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "app/file_places.h"
#include "app/turn_players.h"
#include "app/turn_state.h"
#include "game/board.h"
#include "game/game_code.h"
#include "game/hands.h"
#include "game/history_line.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/render.h"
#include "screens/text_screens.h"

namespace quintgr {

std::string HistoryFileName;
std::string HistoryFolder;
void (*GameRecorded)(const GameRecord& game) = nullptr;

namespace {

// About 200,000 games; a file beyond this is not read (nor replaced).
constexpr std::size_t kHistoryCap = 64u * 1024 * 1024;

enum class ReadResult { Read, Missing, Unreadable };

// How long a game waits for another that is adding its own game.
constexpr int kLockTries = 200;
constexpr int kLockStepMs = 10;

int OpenForReading(const std::string& path, int create = 0) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | create, 0666);
}

// The file opened and locked against another game adding to it at the same
// time (two windows, say), so that neither rewrites it without the other's
// game. The one that held the lock has replaced the file meanwhile: the new
// one is opened then. A missing file is made (empty), so that two games
// adding the first lines lock the same file too. After two seconds it goes
// on without the lock rather than hang. -1 when it cannot be opened.
int OpenLocked(const std::string& path) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    const int fd = OpenForReading(path, O_CREAT);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fd;  // no locks on this file system
      ::close(fd);
      ::usleep(kLockStepMs * 1000);
      continue;
    }
    struct stat opened {
    }, now{};
    if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &now) == 0 && opened.st_dev == now.st_dev &&
        opened.st_ino == now.st_ino) {
      return fd;
    }
    ::close(fd);
  }
  return OpenForReading(path);
}

// The whole of an open file (which it closes): a regular file of at most
// the cap.
ReadResult ReadWhole(int fd, std::string& text) {
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
    ok = text.size() <= kHistoryCap;
  }
  return ok ? ReadResult::Read : ReadResult::Unreadable;
}

PlayerKind KindOf(int player, const Settings& settings) {
  switch (TurnPlayers[static_cast<std::size_t>(player)]) {
    case TurnPlayer::Computer:
      return settings.computer == ai::Level::Easy   ? PlayerKind::ComputerEasy
             : settings.computer == ai::Level::Hard ? PlayerKind::ComputerHard
                                                    : PlayerKind::ComputerNormal;
    case TurnPlayer::Recorded:
      return PlayerKind::Recorded;
    default:
      return PlayerKind::Person;
  }
}

}  // namespace

std::string DefaultHistoryFile() {
  const std::string folder = UserDataFolder();
  return folder.empty() ? "" : folder + "/quintgr.games";
}

GameRecord RecordOfThisGame(const Settings& settings) {
  GameRecord g;
  const DosDate d = GetDate();
  const DosTime t = GetTime();
  g.when = {d.year, d.month, d.day, t.hour, t.minute, t.second};
  g.deal = GameDeal;
  g.table = ScoreTable;
  for (std::size_t k = 0; k < 25; ++k) g.cards[k] = Deck[k + 1];
  for (int p = 0; p < 2; ++p) {
    RecordedPlayer& player = g.players[static_cast<std::size_t>(p)];
    player.kind = KindOf(p, settings);
    player.name = PlayerName[static_cast<std::size_t>(p)].substr(0, kRecordedNameLimit);
    player.cells = PlacedCells[static_cast<std::size_t>(p)];
    player.total = Scores[static_cast<std::size_t>(p)].Total;
  }
  return g;
}

void AddToHistory(const GameRecord& game) {
  if (HistoryFileName.empty()) return;
  const auto warn = [](const std::string& why) {
    std::cerr << "quintgr: " << why << "; this game is not in the history\n" << std::flush;
  };
  if (!platform::MakeFolders(HistoryFolder)) {
    warn("cannot make the folder \"" + HistoryFolder + "\" for the game history");
    return;
  }
  // The lock is held until the new file has replaced the old one.
  const int fd = OpenLocked(HistoryFileName);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kHistoryCap) {
    warn("the game history \"" + HistoryFileName + "\" cannot be read (or is over 64 MB) and is kept as it is");
    if (fd >= 0) ::close(fd);
    return;
  }
  // The old bytes are copied a piece at a time, so a long history costs no
  // memory; then the new line.
  const auto write = [&](const platform::PutBytes& put) {
    char buf[65536];
    char last = 0;
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      if (!put(std::string_view(buf, static_cast<std::size_t>(n)))) return false;
      last = buf[n - 1];
    }
    return put(HistoryAppendix(last, game));
  };
  if (!platform::ReplaceFileWith(HistoryFileName, write)) warn("cannot write the game history \"" + HistoryFileName + "\"");
  ::close(fd);
}

bool ReadHistory(const std::string& path, std::vector<GameRecord>& games, std::string& error) {
  std::string text;
  errno = ENOENT;
  const int fd = path.empty() ? -1 : OpenForReading(path);
  const ReadResult r = ReadWhole(fd, text);
  if (fd >= 0) ::close(fd);
  if (r == ReadResult::Unreadable) {
    error = "cannot read the game history \"" + path + "\" (no regular file, no permission or over 64 MB)";
    return false;
  }
  std::vector<std::string> warnings;
  games = ReadHistoryText(text, warnings);
  for (const std::string& w : warnings) std::cerr << "quintgr: " << path << ": " << w << " (skipped)\n";
  std::cerr << std::flush;
  return true;
}

void PrintGames(const std::vector<GameRecord>& games, int count) {
  const std::size_t shown = std::min(games.size(), static_cast<std::size_t>(count));
  for (std::size_t i = games.size() - shown; i < games.size(); ++i) {
    const GameRecord& g = games[i];
    std::string when = FormatRecordTime(g.when);
    when[10] = ' ';
    std::cout << games.size() - i << '\t' << when;
    for (const RecordedPlayer& p : g.players) std::cout << '\t' << platform::Cp437ToUtf8(p.name) << '\t' << p.total;
    for (int p = 0; p < 2; ++p) std::cout << '\t' << EncodeGameCode(g.Player(p));
    std::cout << '\n';
  }
  std::cout << std::flush;
}

}  // namespace quintgr
