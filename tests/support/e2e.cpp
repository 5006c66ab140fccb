#include "e2e.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace e2e {

std::string QuintgrPath() { return std::string(QG_BINARY_DIR) + "/quintgr"; }
std::string DeckToolPath() { return std::string(QG_BINARY_DIR) + "/quintgr-deck"; }
std::string DefaultDeckPath() { return std::string(QG_BINARY_DIR) + "/cards.tpg"; }

std::string MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  fs::path dir = fs::path(QG_BINARY_DIR) / "e2e-runs" /
                 (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string MakeGameDir(const std::string& tag) {
  std::string dir = MakeTempDir(tag);
  fs::copy_file(DefaultDeckPath(), fs::path(dir) / "cards.tpg", fs::copy_options::overwrite_existing);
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
  RunResult result;
  const std::string outPath = dir + "/.stdout";
  const std::string errPath = dir + "/.stderr";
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
  int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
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

}  // namespace e2e
