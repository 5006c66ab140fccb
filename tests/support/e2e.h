// Runs the real quintgr program headless, as a player's script drives it,
// and collects what it leaves: exit code, standard output and error, the
// transcript and the files in its folder.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  std::string log;  // the --log transcript
};

// A fresh empty folder under the build tree's test area.
std::string MakeTempDir(const std::string& tag);
// The same, with the built default deck copied in as cards.tpg.
std::string MakeGameDir(const std::string& tag);

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Runs `quintgr --headless --script=DIR/script.txt --log=DIR/log.txt
// --dump=DIR ARGS...` in DIR with no standard input, after writing script to
// DIR/script.txt. Extra options (e.g. --no-mouse, --clock=...) go in args,
// before any positional argument.
RunResult RunGame(const std::string& dir, const std::vector<std::string>& args, const std::string& script);

// Runs any command line (argv[0] a path) in dir and collects its output.
RunResult RunCommand(const std::string& dir, const std::vector<std::string>& argv);

std::string QuintgrPath();  // the built program
std::string DeckToolPath(); // the built quintgr-deck
std::string DefaultDeckPath();  // the built cards.tpg

}  // namespace e2e
