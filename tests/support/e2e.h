// SPDX-License-Identifier: MIT
// Runs the real quintgr program headless, as a player's script drives it,
// and collects what it leaves: exit code, standard output and error, the
// transcript and the files in its folder. Also what the end-to-end tests
// share to write their scripts and read the screen files back.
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
// The same again, with the default points file copied in as quintgr.ini, so
// that start-up goes straight to the rules screen.
std::string MakeGameDirWithPoints(const std::string& tag);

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
// The same in a changed environment: "NAME=value" sets a variable, a bare
// "NAME" removes it. QUINTGR_NO_MESSAGE_BOX=1 is always set unless env names
// it, so that no run waits on a message box. Standard output and error are caught in files in
// outDir, so that nothing but the program itself writes to dir.
RunResult RunCommand(const std::string& dir, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& outDir);

std::string QuintgrPath();      // the built program
std::string DeckToolPath();     // the built quintgr-deck
std::string DefaultDeckPath();  // the built cards.tpg
std::string PointsFilePath();   // the default quintgr.ini

// --- text -----------------------------------------------------------------------

// How often what stands in text, counting from after each find.
int Count(const std::string& text, const std::string& what);
// The lines of text that end in '\n', without it.
std::vector<std::string> SplitLines(const std::string& text);

// --- screen files ---------------------------------------------------------------

// A 640x350 graphics screen file read back as colour indexes.
struct Shot {
  std::vector<int> index;  // per pixel, row by row; -1 for a colour outside the palette
  std::string error;       // why the file could not be read; empty when it was
  std::string title;       // the window's title the file carries, "" for the plain one
  // The pixel's colour index. A screen file that was never read (the
  // program ended before the shot, say) or a point off the screen throws
  // std::logic_error with the reason, which fails the test that asked.
  int At(int x, int y) const {
    if (index.size() != 640u * 350u || x < 0 || x >= 640 || y < 0 || y >= 350) Refuse(x, y);
    return index[static_cast<std::size_t>(y * 640 + x)];
  }

 private:
  [[noreturn]] void Refuse(int x, int y) const;
};
Shot LoadShot(const std::string& path);
// Whether the 50x55 card pictures at (x1, y1) and (x2, y2) are the same and
// not an empty cell.
bool SameCard(const Shot& s, int x1, int y1, int x2, int y2);

// --- the board and keyboard play ------------------------------------------------

// A cell of a grid, both counted from 1.
struct Cell {
  int column, row;
};
// Cell k (0..24) of an order in which a player fills the grid.
using Order = Cell (*)(int k);
Cell RowByRow(int k);

// The top-left corner of a cell's picture; player 0 is the left grid.
inline int CellX(int player, int column) { return player * 355 + (column - 1) * 51 + 15; }
inline int CellY(int row) { return (row - 1) * 56 + 40; }

// The arrows ("Right", "Left", "Down", "Up") that take the keyboard cursor
// from the centre cell, where every turn starts, to (column, row).
std::vector<std::string> ArrowsTo(int column, int row);
// Script lines that move the cursor there and place the card.
std::string PlaceByKeys(int column, int row);
// The 50 placements of one keyboard game: in turn k the first player places
// at first(k), the second at second(k).
std::string PlaceAllByKeys(Order first, Order second);

// A script built line by line.
class Script {
 public:
  Script& operator<<(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  // A screen file at the program's next wait for input: the waits let the
  // requests between here and there pass first.
  Script& Shot(const std::string& name);
  Script& Click(int x, int y, const std::string& button = "left");
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace e2e
