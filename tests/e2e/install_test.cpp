// SPDX-License-Identifier: MIT
// The installed game: `cmake --install --prefix` into a temporary DESTDIR, then the
// installed program played headless from an empty folder with a HOME and an
// XDG_DATA_HOME of its own. It keeps its high scores in the user's data
// folder and writes nothing to the current folder; a file of the user's wins
// over the installed one; messages name the file really looked for; and
// with a cards.tpg and a quintgr.ini in the current folder, or a card file
// named, it is the game-folder program of old, which never stops for want
// of a points file: a home folder with a deck of its own still plays.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

const std::string kClock = "--clock=1990-06-05T14:00:00";
// Another prefix than the configured one: the install honours it.
const std::string kPrefix = "/opt/quintgr-test";

e2e::Cell LeftColumnFirst(int k) { return {k / 5 + 1, k % 5 + 1}; }

// One whole keyboard game with these names, then No to "Play again ?".
std::string GameScript(const std::string& name1, const std::string& name2) {
  std::string script = "type " + name1 + "\nkey Enter\ntype " + name2 + "\nkey Enter\n";
  script += e2e::PlaceAllByKeys(e2e::RowByRow, LeftColumnFirst);
  script += "key Space\n";
  for (int i = 0; i < 8; ++i) script += "wait 1\n";
  return script + "key n\n";
}

// The used places of a high-score file.
int UsedPlaces(const std::string& content) {
  int n = 0;
  for (const std::string& line : e2e::SplitLines(content)) n += line.rfind("0\r", 0) != 0;
  return n;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned Mode(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class Installed : public ::testing::Test {
 protected:
  // One install for all the tests of this file.
  static void SetUpTestSuite() {
    root_ = e2e::MakeTempDir("install");
    dest_ = root_ + "/dest";
    const e2e::RunResult r = e2e::RunCommand(root_, {QG_CMAKE_COMMAND, "--install", QG_BINARY_DIR, "--prefix", kPrefix},
                                             {"DESTDIR=" + dest_}, root_);
    installExit_ = r.exitCode;
    installOutput_ = r.out + r.err;
  }

  void SetUp() override { ASSERT_EQ(installExit_, 0) << installOutput_; }

  // The installed path of a folder of the prefix.
  static fs::path Under(const std::string& folder) { return fs::path(dest_) / PrefixPart(folder); }
  static std::string PrefixPart(const std::string& folder) {
    const fs::path full = fs::path(folder).is_absolute() ? fs::path(folder) : fs::path(kPrefix) / folder;
    return full.relative_path().string();
  }
  static std::string Program() { return (Under(QG_INSTALL_BINDIR) / "quintgr").string(); }
  static fs::path DataFolder() { return Under(QG_INSTALL_DATADIR) / "quintgr"; }

  // A fresh folder for one player's run: an empty current folder "here",
  // a home, and "out" for the script, the transcript and the screen files.
  std::string NewRun(const std::string& tag) {
    run_ = e2e::MakeTempDir(tag);
    for (const char* sub : {"here", "home", "out"}) fs::create_directory(run_ + "/" + sub);
    return run_;
  }

  e2e::RunResult Play(const std::string& program, const std::vector<std::string>& env, const std::string& script,
                      std::vector<std::string> args = {}) {
    const std::string out = run_ + "/out";
    e2e::WriteFile(out + "/script.txt", script);
    std::vector<std::string> argv = {program,
                                     "--headless",
                                     "--no-mouse",
                                     kClock,
                                     "--script=" + out + "/script.txt",
                                     "--log=" + out + "/log.txt",
                                     "--dump=" + out};
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunResult r = e2e::RunCommand(run_ + "/here", argv, env, out);
    r.log = e2e::ReadFile(out + "/log.txt");
    return r;
  }

  static inline std::string root_, dest_, installOutput_;
  static inline int installExit_ = -1;
  std::string run_;
};

TEST_F(Installed, EveryFileIsInItsPlace) {
  const fs::path share = Under(QG_INSTALL_DATADIR);
  const fs::path bin = Under(QG_INSTALL_BINDIR);
  for (const fs::path& p : {bin / "quintgr", bin / "quintgr-deck"}) {
    EXPECT_EQ(Mode(p), 0755u) << p;
  }
  std::vector<fs::path> files = {DataFolder() / "cards.tpg",
                                 DataFolder() / "quintgr.ini",
                                 share / "applications" / (std::string(QG_APP_ID) + ".desktop"),
                                 share / "metainfo" / (std::string(QG_APP_ID) + ".metainfo.xml"),
                                 Under(QG_INSTALL_MANDIR) / "man6" / "quintgr.6.gz",
                                 Under(QG_INSTALL_MANDIR) / "man6" / "quintgr-deck.6.gz",
                                 Under(QG_INSTALL_DOCDIR) / "README.md.gz",
                                 Under(QG_INSTALL_DOCDIR) / "QUIRKS.md.gz",
                                 Under(QG_INSTALL_DOCDIR) / "copyright",
                                 Under(QG_INSTALL_DOCDIR) / "changelog.gz"};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string s = std::to_string(size);
    files.push_back(share / "icons" / "hicolor" / (s + "x" + s) / "apps" / "quintgr.png");
  }
  for (const fs::path& p : files) {
    EXPECT_EQ(Mode(p), 0644u) << p;
  }
  EXPECT_EQ(fs::file_size(DataFolder() / "cards.tpg"), 83484u);
  for (const fs::path& p : {files[4], files[5], files[6], files[7], files[9]}) {
    EXPECT_EQ(e2e::ReadFile(p.string()).substr(0, 2), "\x1f\x8b") << p << " is compressed";
  }
  EXPECT_FALSE(fs::exists(Under(QG_INSTALL_DOCDIR) / "README.md")) << "the developer's README stays out";

  // MIT, for the package and for the software centres.
  const std::string copyright = e2e::ReadFile(files[8].string());
  EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 the quintgr developers\nLicense: MIT\n"), std::string::npos)
      << copyright;

  // The menu entry and its two actions start the installed program, with
  // the option that shows errors in a box as well.
  const std::string desktop = e2e::ReadFile(files[2].string());
  std::vector<std::string> commands;
  for (std::size_t exec = desktop.find("\nExec="); exec != std::string::npos; exec = desktop.find("\nExec=", exec + 1)) {
    commands.push_back(desktop.substr(exec + 6, desktop.find('\n', exec + 1) - exec - 6));
  }
  ASSERT_EQ(commands.size(), 3u) << desktop;
  const std::string program = commands[0].substr(0, commands[0].find(' '));
  ASSERT_TRUE(program.starts_with("/")) << program;
  EXPECT_TRUE(fs::equivalent(dest_ + program, Program())) << program;
  EXPECT_EQ(commands, (std::vector<std::string>{program + " --from-menu", program + " --from-menu --computer",
                                                program + " --from-menu --computer --deal=today"}));
  EXPECT_NE(desktop.find("\nCategories=Game;CardGame;\n"), std::string::npos) << desktop;

  // The versions agree: the newest release listed is the program's, or the
  // one it was built after.
  const e2e::RunResult version = e2e::RunCommand(root_, {Program(), "--version"});
  const std::string metainfo = e2e::ReadFile(files[3].string());
  EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
  ASSERT_TRUE(version.out.starts_with("quintgr ")) << version.out;
  const std::string number = version.out.substr(8, version.out.size() - 9);
  const std::string release = number.substr(0, number.find('+'));
  const std::size_t first = metainfo.find("<release version=\"");
  ASSERT_NE(first, std::string::npos) << metainfo;
  EXPECT_EQ(metainfo.substr(first, 18 + release.size() + 1), "<release version=\"" + release + "\"") << metainfo;
}

TEST_F(Installed, HighScoresAreKeptInTheUsersDataFolder) {
  // XDG_DATA_HOME: absolute, unset, empty, relative (ignored like unset).
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string folder;
  } cases[] = {
      {"/xdg", "/xdg/quintgr"},
      {nullptr, "/home/.local/share/quintgr"},
      {"", "/home/.local/share/quintgr"},
      {"relative/data", "/home/.local/share/quintgr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    const std::string run = NewRun("installed-scores");
    std::vector<std::string> env = {"HOME=" + run + "/home"};
    if (c.xdg == nullptr) {
      env.emplace_back("XDG_DATA_HOME");
    } else {
      env.push_back(std::string("XDG_DATA_HOME=") + (c.xdg[0] == '/' ? run + c.xdg : c.xdg));
    }
    const fs::path folder = run + c.folder;

    e2e::RunResult first = Play(Program(), env, GameScript("Ann", "Bob"));
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_TRUE(FolderEntries(run + "/here").empty()) << "nothing is written to the current folder";
    ASSERT_TRUE(e2e::FileExists((folder / "quintgr.hi").string()));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"quintgr.games", "quintgr.hi"}));
    EXPECT_EQ(UsedPlaces(e2e::ReadFile((folder / "quintgr.hi").string())), 2);

    // A second run reads the list back and adds to it.
    e2e::RunResult second = Play(Program(), env, GameScript("Cy", "Di"));
    EXPECT_EQ(second.exitCode, 0);
    const std::string list = e2e::ReadFile((folder / "quintgr.hi").string());
    EXPECT_EQ(UsedPlaces(list), 4) << list;
    for (const char* name : {"Ann", "Bob", "Cy", "Di"}) EXPECT_NE(list.find(name), std::string::npos) << name;
    EXPECT_TRUE(FolderEntries(run + "/here").empty());
  }
  // Parents that were missing are made private too.
  EXPECT_EQ(Mode(run_ + "/home/.local"), 0700u);
}

TEST_F(Installed, TheUsersOwnFilesWin) {
  const std::string run = NewRun("installed-own");
  const fs::path mine = run + "/home/.local/share/quintgr";
  fs::create_directories(mine);
  const std::vector<std::string> env = {"HOME=" + run + "/home", "XDG_DATA_HOME"};
  e2e::WriteFile((mine / "quintgr.ini").string(), "Royal Flush\r\n99\r\n");
  e2e::RunResult points = Play(Program(), env, "shot rules\n");
  EXPECT_EQ(points.exitCode, 3) << points.out << points.err;
  const std::string rules = e2e::ReadFile(run + "/out/rules.txt");
  EXPECT_NE(rules.find("99   Royal Flush"), std::string::npos) << rules;

  // The user's deck is read, and refused by its own name: it is too short.
  e2e::WriteFile((mine / "cards.tpg").string(), "short");
  e2e::RunResult cards = Play(Program(), env, "shot rules\n");
  EXPECT_EQ(cards.exitCode, 0);
  EXPECT_NE(cards.err.find("Fatal Error - card file \"" + (mine / "cards.tpg").string() + "\""), std::string::npos)
      << cards.err;
  EXPECT_TRUE(FolderEntries(run + "/here").empty());
}

TEST_F(Installed, AMovedTreeFindsItsDataAndMessagesNameTheFilesLookedFor) {
  const std::string run = NewRun("installed-moved");
  const std::string moved = run + "/moved";
  fs::copy(dest_, moved, fs::copy_options::recursive);
  const fs::path data = fs::path(moved) / PrefixPart(QG_INSTALL_DATADIR) / "quintgr";
  const std::string program = (fs::path(moved) / PrefixPart(QG_INSTALL_BINDIR) / "quintgr").string();
  const std::vector<std::string> env = {"HOME=" + run + "/home", "XDG_DATA_HOME"};

  const e2e::RunResult help = e2e::RunCommand(run, {program, "--help"});
  EXPECT_NE(help.out.find("\n  " + data.string() + "\n"), std::string::npos) << help.out;

  fs::remove(data / "quintgr.ini");
  e2e::RunResult noPoints = Play(program, env, "key Space\nshot rules\n");
  EXPECT_EQ(
      noPoints.out.rfind("Error - initialisation file \"" + (data / "quintgr.ini").string() + "\" not found(?)\n", 0),
      0u)
      << noPoints.out;

  fs::remove(data / "cards.tpg");
  e2e::RunResult noCards = Play(program, env, "");
  EXPECT_EQ(noCards.exitCode, 0);
  EXPECT_EQ(noCards.out, "Fatal Error - card file \"" + (data / "cards.tpg").string() + "\" not found(?)\n");
  EXPECT_TRUE(FolderEntries(run + "/here").empty());
}

TEST_F(Installed, AHomeFolderWithADeckOfItsOwnStillPlays) {
  // A menu starts the game in the home folder; quintgr-deck make cards.tpg
  // left a deck there, but there is no quintgr.ini beside it.
  const std::string run = NewRun("installed-home-deck");
  const std::string home = run + "/here";
  fs::copy_file(e2e::DefaultDeckPath(), home + "/cards.tpg");
  const std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME"};
  e2e::RunResult r = Play(Program(), env, GameScript("Ann", "Bob"));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(UsedPlaces(e2e::ReadFile(home + "/.local/share/quintgr/quintgr.hi")), 2);
  EXPECT_FALSE(fs::exists(home + "/quintgr.hi"));

  // A card file named, and no points file anywhere near: the installed
  // game takes the points it takes anywhere, the user's own first; the
  // high scores stay in the current folder, as of old.
  const fs::path mine = home + "/.local/share/quintgr";
  e2e::WriteFile((mine / "quintgr.ini").string(), "Royal Flush\r\n77\r\n");
  r = Play(Program(), env, "shot rules\n", {"cards.tpg"});
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  const std::string royal = e2e::SplitLines(e2e::ReadFile(run + "/out/rules.txt"))[11];
  EXPECT_TRUE(royal.starts_with("║        77   Royal Flush")) << royal;
  fs::remove(mine / "quintgr.ini");
  r = Play(Program(), env, GameScript("Cy", "Di"), {"cards.tpg"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(UsedPlaces(e2e::ReadFile(home + "/quintgr.hi")), 2);

  // A points file named but missing is still reported.
  r = Play(Program(), env, "key Space\nshot rules\n", {"cards.tpg", "mine.ini"});
  EXPECT_TRUE(r.out.starts_with("Error - initialisation file \"mine.ini\" not found(?)\n")) << r.out;
}

TEST_F(Installed, TheGameFolderWorksAsOfOld) {
  const std::string run = NewRun("installed-folder");
  const std::vector<std::string> env = {"HOME=" + run + "/home", "XDG_DATA_HOME"};
  // A cards.tpg and a quintgr.ini in the current folder: all three files
  // are the current folder's.
  fs::copy_file(e2e::DefaultDeckPath(), run + "/here/cards.tpg");
  fs::copy_file(e2e::PointsFilePath(), run + "/here/quintgr.ini");
  e2e::RunResult r = Play(Program(), env, GameScript("Ann", "Bob"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(UsedPlaces(e2e::ReadFile(run + "/here/quintgr.hi")), 2);
  // The folder keeps what a game folder held in 1990; the game history goes
  // to the user's data folder.
  EXPECT_EQ(FolderEntries(run + "/here"), (std::vector<std::string>{"cards.tpg", "quintgr.hi", "quintgr.ini"}));
  EXPECT_EQ(FolderEntries(run + "/home/.local/share/quintgr"), std::vector<std::string>{"quintgr.games"});

  // A card file named on the command line: the names given, as of old.
  const std::string other = NewRun("installed-named");
  r = Play(Program(), {"HOME=" + other + "/home", "XDG_DATA_HOME"}, "", {"deck.tpg"});
  EXPECT_EQ(r.out, "Fatal Error - card file \"deck.tpg\" not found(?)\n");
}

}  // namespace
