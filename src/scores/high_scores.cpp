// The high-score file "quintgr.hi": ten lines of score, date and name.
//
// After every game the file is read, both players' totals are merged in,
// the whole list is written back, and the panel shows it. A line reads as
// its score (bytes up to 32 skipped, then the run above 32); when the score
// is positive, one separator, an 11-character date, one separator and the
// rest of the line as the name. A score that is no number or does not fit
// 16 bits makes an empty place.
//
// The list is written to a temporary file in the same folder and renamed
// over the old one only when every byte has reached the disk, so a failed
// write never costs the previous list. A file that exists but cannot be
// read, a read-only file and anything that is not a regular file are left
// as they are. File errors are not reported; the game goes on. A temporary
// file left by a rewrite that never finished (a crash, a kill, a full disk)
// is removed at the next rewrite.
#include "scores/high_scores.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "game/board.h"
#include "platform/dos.h"
#include "scores/high_score_panel.h"
#include "screens/text_screens.h"

namespace quintgr {

std::string HighScoreFileName = "quintgr.hi";
std::string HighScoreFolder;
std::string DateText;
const std::array<const char*, 12> MonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
long HighScoreWriteFailAfter = -1;

namespace {

constexpr std::size_t kDateLength = 11;
constexpr std::size_t kNameLength = 255;

// mkostemp's six characters replace the X's of this suffix.
constexpr char kTempSuffix[] = ".XXXXXX";
constexpr std::size_t kTempRandomLength = 6;
static_assert(sizeof(kTempSuffix) == 1 + kTempRandomLength + 1);  // the dot, the X's, the end
// A temporary file this old is no other game's rewrite still going on.
constexpr std::time_t kStaleTempSeconds = 60;

bool TempLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Whether name is base, a dot and exactly six letters or digits: the name
// mkostemp gives our temporary file.
bool IsOurTempName(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 1 + kTempRandomLength) return false;
  if (name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') return false;
  for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
    if (!TempLetter(name[i])) return false;
  }
  return true;
}

// Removes the temporary files of earlier rewrites of target that never
// finished: only regular files of ours, named exactly as we name them, and
// untouched for a minute (another running game may be writing a fresh one).
void RemoveStaleTemps(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const std::string base = path.filename().string();
  if (base.empty()) return;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsOurTempName(name, base)) continue;
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < kStaleTempSeconds) continue;
    stale.push_back(name);
  }
  for (const std::string& name : stale) ::unlinkat(dirFd, name.c_str(), 0);
  ::closedir(dir);
}

std::string EntryLine(const HighScoreEntry& e) {
  std::string line = Str(e.Score);
  if (e.Score > 0) {
    // The date field is always 11 characters, so the name is found again
    // even when a damaged file gave a shorter date.
    std::string date = e.Date.substr(0, kDateLength);
    date.resize(kDateLength, ' ');
    line += ' ';
    line += date;
    line += ' ';
    line += e.Name;
  }
  line += "\r\n";
  return line;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t limit = data.size();
  bool injected = false;
  if (HighScoreWriteFailAfter >= 0 && static_cast<std::size_t>(HighScoreWriteFailAfter) < limit) {
    limit = static_cast<std::size_t>(HighScoreWriteFailAfter);
    injected = true;
  }
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return !injected;
}

// Creates HighScoreFolder and its missing parents, each private to the user.
bool MakeHighScoreFolder() {
  if (HighScoreFolder.empty()) return true;
  std::string path;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = HighScoreFolder.find('/', at + 1);
    path = HighScoreFolder.substr(0, next);
    at = next;
    if (path.empty() || path == "/") continue;
    // A folder that is there already (perhaps where we may not create
    // anything, like /home) is fine as it is.
    struct stat st {};
    if (::mkdir(path.c_str(), 0700) != 0 && !(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return false;
  }
  return true;
}

// Where a file written at path really lands: symbolic links followed to the
// end, a relative target taken from its link's folder, as the system does;
// "" for a loop or a link that cannot be read.
std::string LinkTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
    std::error_code ec;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec || to.empty()) return "";
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return "";
}

mode_t DefaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string FormatDateText(int year, int month, int day) {
  const char* name = month >= 1 && month <= 12 ? MonthNames[static_cast<std::size_t>(month - 1)] : "   ";
  return Str(day, 2) + " " + name + " " + Str(year, 4);
}

void MakeDateText() {
  const DosDate d = GetDate();
  DateText = FormatDateText(d.year, d.month, d.day);
}

HighScoreList ReadHighScoreList(const std::string& path, bool* opened) {
  HighScoreList list{};
  TextFile file;
  const bool ok = file.OpenRead(path);
  if (opened) *opened = ok;
  if (!ok) return list;
  for (std::size_t k = 1; k <= 10; ++k) {
    HighScoreEntry& e = list[k];
    long score = 0;
    const bool number = file.ReadInt(score);
    if (number && score >= std::numeric_limits<std::int16_t>::min() &&
        score <= std::numeric_limits<std::int16_t>::max()) {
      e.Score = static_cast<std::int16_t>(score);
      if (e.Score > 0) {
        // A separator is any character but the line end, so a line that
        // ends early leaves the next line to the next place.
        file.ReadString(1);
        e.Date = file.ReadString(kDateLength);
        file.ReadString(1);
        e.Name = file.ReadString(kNameLength);
      }
    }
    file.SkipLine();
  }
  return list;
}

void MergeHighScore(HighScoreList& list, int total, const std::string& date, const std::string& name) {
  std::size_t k = 10;
  while (k > 0 && total > list[k].Score) --k;
  if (k == 10) return;
  const std::size_t p = k + 1;
  for (std::size_t j = 9; j >= p; --j) {
    if (list[j].Score > 0) list[j + 1] = list[j];
  }
  list[p] = HighScoreEntry{static_cast<std::int16_t>(total), date, name};
}

bool WriteHighScoreList(const std::string& path, const HighScoreList& list) {
  namespace fs = std::filesystem;
  std::string content;
  for (std::size_t k = 1; k <= 10; ++k) content += EntryLine(list[k]);

  // Through a symbolic link the list goes where the link points, even when
  // nothing is there yet: renaming over the link itself would replace it.
  const std::string target = LinkTarget(path);
  if (target.empty()) return false;
  struct stat st {};
  mode_t mode = DefaultFileMode();
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    if (::access(target.c_str(), W_OK) != 0) return false;
    mode = static_cast<mode_t>(st.st_mode & 07777);
  }

  RemoveStaleTemps(target);
  std::vector<char> temp(target.begin(), target.end());
  for (const char* c = kTempSuffix; *c; ++c) temp.push_back(*c);
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // The new file keeps the old one's permissions; failing to set them is no
  // reason to lose the list.
  (void)::fchmod(fd, mode);
  bool ok = WriteAll(fd, content);
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.data(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.data());
    return false;
  }

  fs::path folder = fs::path(target).parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void UpdateHighScores() {
  const int total1 = Scores[0].Total;
  const int total2 = Scores[1].Total;
  HighScoreList list{};
  bool replace = true;
  if (FindFirst(HighScoreFileName, 63) != 0) {
    const HighScoreEntry first{Scores[0].Total, DateText, PlayerName[0]};
    const HighScoreEntry second{Scores[1].Total, DateText, PlayerName[1]};
    // The computer's results are never entered: they would soon fill the
    // list with its own games.
    if (ComputerOpponent) {
      list[1] = first;
    } else {
      list[1] = total1 > total2 ? first : second;
      list[2] = total1 > total2 ? second : first;
    }
  } else {
    bool readable = false;
    list = ReadHighScoreList(HighScoreFileName, &readable);
    // Something there that cannot be read is kept rather than overwritten
    // with a list that lacks its entries.
    if (!readable && ::access(HighScoreFileName.c_str(), F_OK) == 0) replace = false;
    MergeHighScore(list, total1, DateText, PlayerName[0]);
    if (!ComputerOpponent) MergeHighScore(list, total2, DateText, PlayerName[1]);
  }
  if (replace && !HighScoreFileName.empty() && MakeHighScoreFolder()) WriteHighScoreList(HighScoreFileName, list);
  DrawHighScorePanel(list, ComputerOpponent ? 1 : 2);
}

}  // namespace quintgr
