// SPDX-License-Identifier: MIT
// Where the game finds its three files: the card file, the points file and
// the high-score file.
//
// Game folder (the 1990 behaviour): when the current folder holds both a
// cards.tpg and a quintgr.ini, or the card file is named on the command
// line, the names given or cards.tpg, quintgr.ini and quintgr.hi in the
// current folder are used. An installed game whose card file is named
// without a points file, in a folder without a quintgr.ini, takes the
// points file it would take when installed, so it never stops for want of
// one.
//
// A cards.tpg alone does not make a game folder: a home folder that holds
// one (quintgr-deck make cards.tpg) would otherwise turn the menu's game
// into a game-folder game that stops at the missing quintgr.ini.
//
// Installed: otherwise, when the program stands in an installed tree (its
// data folder <prefix>/share/quintgr beside <prefix>/bin), the card file and
// the points file come from the user's data folder ($XDG_DATA_HOME/quintgr,
// by default ~/.local/share/quintgr) when the user has put one there, else
// from the installed data folder; the high scores are kept in the user's
// data folder, created (mode 0700) when they are first written. Nothing is
// written to the current folder. A program that was never installed keeps
// the game-folder behaviour.
#pragma once

#include <string>

namespace quintgr {

struct FilePlaces {
  bool installed = false;
  std::string cardFile;  // installed mode only: the full names
  std::string scoreTableFile;
  std::string highScoreFile;   // "" when there is no user data folder
  std::string userDataFolder;  // "" when it cannot be found
  // Game-folder mode of an installed game: the points file to take when
  // none is named and the current folder has no quintgr.ini.
  std::string fallbackScoreTableFile;
};

// The user's data folder by the XDG rules: $XDG_DATA_HOME/quintgr when that
// is an absolute path, else HOME/.local/share/quintgr; "" when home is not
// an absolute path either. Null stands for an unset variable.
std::string UserDataFolderFrom(const char* xdgDataHome, const char* home);

// The user's data folder for this run (HOME, else the account's home folder).
std::string UserDataFolder();

// The installed data folder that belongs to a program at exePath (the
// compiled-in path from the bin folder to the data folder, taken from the
// program's own folder); "" when that folder does not exist.
std::string InstalledDataFolderFor(const std::string& exePath);

// The installed data folder of this program; "" when it was never installed.
std::string InstalledDataFolder();

// The installed-mode files for the given folders (a file of the user's, when
// there, wins over the installed one).
FilePlaces InstalledFilePlaces(const std::string& dataFolder, const std::string& userFolder);

// Decides the mode for this run from the command line (ParamCount), the
// current folder, the environment and the program's own location.
FilePlaces FindFilePlaces();

}  // namespace quintgr
