// SPDX-License-Identifier: MIT
#include "e2e.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "backends/headless/png_io.h"
#include "platform/render.h"

extern char** environ;

namespace fs = std::filesystem;

namespace e2e {

std::string QuintgrPath() { return std::string(QG_BINARY_DIR) + "/quintgr"; }
std::string DeckToolPath() { return std::string(QG_BINARY_DIR) + "/quintgr-deck"; }
std::string DefaultDeckPath() { return std::string(QG_BINARY_DIR) + "/cards.tpg"; }
std::string PointsFilePath() { return std::string(QG_BINARY_DIR) + "/quintgr.ini"; }

// The programs the tests start keep their game history (and an installed
// game its scores) in a data folder of this test process, never the user's.
const bool kOwnDataFolder = [] {
  const fs::path data = fs::path(QG_BINARY_DIR) / "e2e-runs" / ("data-" + std::to_string(::getpid()));
  return ::setenv("XDG_DATA_HOME", data.c_str(), 1) == 0;
}();

std::string MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  fs::path dir =
      fs::path(QG_BINARY_DIR) / "e2e-runs" / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string MakeGameDir(const std::string& tag) {
  std::string dir = MakeTempDir(tag);
  fs::copy_file(DefaultDeckPath(), fs::path(dir) / "cards.tpg", fs::copy_options::overwrite_existing);
  return dir;
}

std::string MakeGameDirWithPoints(const std::string& tag) {
  std::string dir = MakeGameDir(tag);
  fs::copy_file(PointsFilePath(), fs::path(dir) / "quintgr.ini", fs::copy_options::overwrite_existing);
  return dir;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

RunResult RunCommand(const std::string& dir, const std::vector<std::string>& argv) {
  return RunCommand(dir, argv, {}, dir);
}

RunResult RunCommand(const std::string& dir, const std::vector<std::string>& argv, const std::vector<std::string>& asked,
                     const std::string& outDir) {
  RunResult result;
  // No test may wait on a message box: they stay off unless a test says.
  std::vector<std::string> env = asked;
  constexpr std::string_view kNoBox = "QUINTGR_NO_MESSAGE_BOX";
  if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.substr(0, e.find('=')) == kNoBox; })) {
    env.push_back(std::string(kNoBox) + "=1");
  }
  const std::string outPath = outDir + "/.stdout";
  const std::string errPath = outDir + "/.stderr";
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
    if (!replaced) variables.emplace_back(entry);
  }
  for (const std::string& change : env) {
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // Run in dir: spawn through a tiny shell-free chdir by changing ours briefly
  // would race other threads, so use posix_spawn's chdir where available.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
#endif
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

RunResult RunGame(const std::string& dir, const std::vector<std::string>& args, const std::string& script) {
  WriteFile(dir + "/script.txt", script);
  std::vector<std::string> argv = {QuintgrPath(), "--headless", "--script=" + dir + "/script.txt",
                                   "--log=" + dir + "/log.txt", "--dump=" + dir};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult result = RunCommand(dir, argv);
  result.log = ReadFile(dir + "/log.txt");
  return result;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    out.push_back(text.substr(start, end - start));
  }
  return out;
}

Shot LoadShot(const std::string& path) {
  Shot shot;
  platform::RgbImage image;
  if (!platform::ReadRgbPng(path, image, shot.error)) {
    shot.error = path + ": " + shot.error;
    return shot;
  }
  if (image.width != 640 || image.height != 350) {
    shot.error = path + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", not 640x350";
    return shot;
  }
  for (const platform::Rgb& p : image.pixels) {
    int found = -1;
    for (int c = 0; c < 16; ++c) {
      const platform::Rgb& q = platform::kEgaPalette[static_cast<std::size_t>(c)];
      if (p.r == q.r && p.g == q.g && p.b == q.b) found = c;
    }
    shot.index.push_back(found);
  }
  shot.title = image.title;
  return shot;
}

void Shot::Refuse(int x, int y) const {
  if (index.size() != 640u * 350u) {
    throw std::logic_error("no screen to look at: " + (error.empty() ? std::string("no screen file read") : error));
  }
  throw std::logic_error("(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the 640x350 screen");
}

bool SameCard(const Shot& s, int x1, int y1, int x2, int y2) {
  bool blank = true;
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (s.At(x1 + x, y1 + y) != s.At(x2 + x, y2 + y)) return false;
      blank = blank && s.At(x1 + x, y1 + y) == 1;
    }
  }
  return !blank;
}

Cell RowByRow(int k) { return {k % 5 + 1, k / 5 + 1}; }

std::vector<std::string> ArrowsTo(int column, int row) {
  std::vector<std::string> keys;
  for (int c = 3; c < column; ++c) keys.emplace_back("Right");
  for (int c = 3; c > column; --c) keys.emplace_back("Left");
  for (int r = 3; r < row; ++r) keys.emplace_back("Down");
  for (int r = 3; r > row; --r) keys.emplace_back("Up");
  return keys;
}

std::string PlaceByKeys(int column, int row) {
  std::string lines;
  for (const std::string& key : ArrowsTo(column, row)) lines += "key " + key + "\n";
  return lines + "key Enter\n";
}

std::string PlaceAllByKeys(Order first, Order second) {
  std::string lines;
  for (int k = 0; k < 25; ++k) {
    const Cell a = first(k), b = second(k);
    lines += PlaceByKeys(a.column, a.row) + PlaceByKeys(b.column, b.row);
  }
  return lines;
}

Script& Script::Shot(const std::string& name) {
  for (int i = 0; i < 8; ++i) text_ += "wait 0\n";
  text_ += "shot " + name + "\n";
  return *this;
}

Script& Script::Click(int x, int y, const std::string& button) {
  return *this << "click " + std::to_string(x) + " " + std::to_string(y) + " " + button;
}

}  // namespace e2e
