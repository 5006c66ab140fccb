// SPDX-License-Identifier: MIT
// Where the game finds its files; the rules are in file_places.h.
//
// The installed data folder is found from the program's own location
// (/proc/self/exe), so an installed tree can be moved or unpacked anywhere
// (a package built into a staging folder, a test install under DESTDIR) and
// still find its deck. Only when the program's location cannot be read is
// the data folder of the configured install prefix used.
#include "app/file_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos.h"
#include "platform/host_files.h"

#ifndef QUINTGR_DATADIR_FROM_BINDIR
#define QUINTGR_DATADIR_FROM_BINDIR "../share/quintgr"
#endif
#ifndef QUINTGR_INSTALLED_DATADIR
#define QUINTGR_INSTALLED_DATADIR "/usr/local/share/quintgr"
#endif

namespace quintgr {

namespace {

namespace fs = std::filesystem;

constexpr int kAnyAttribute = 63;

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// HOME when it is an absolute path, else the home folder of the user's
// account.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && IsAbsolute(pw->pw_dir)) return pw->pw_dir;
  return "";
}

std::string InFolder(const std::string& folder, const char* name) { return (fs::path(folder) / name).string(); }

// The user's file when there is an entry of that name, else the installed one.
std::string UsersOrInstalled(const std::string& userFolder, const std::string& dataFolder, const char* name) {
  if (!userFolder.empty()) {
    std::string mine = InFolder(userFolder, name);
    if (FindFirst(mine, kAnyAttribute) == 0) return mine;
  }
  return InFolder(dataFolder, name);
}

}  // namespace

std::string UserDataFolderFrom(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and ignored, like an unset one.
  if (IsAbsolute(xdgDataHome)) return InFolder(fs::path(xdgDataHome).lexically_normal().string(), "quintgr");
  if (IsAbsolute(home)) return (fs::path(home) / ".local" / "share" / "quintgr").lexically_normal().string();
  return "";
}

std::string InstalledDataFolderFor(const std::string& exePath) {
  if (exePath.empty()) return "";
  fs::path folder = (fs::path(exePath).parent_path() / QUINTGR_DATADIR_FROM_BINDIR).lexically_normal();
  std::string text = folder.string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return platform::IsFolder(text) ? text : "";
}

FilePlaces InstalledFilePlaces(const std::string& dataFolder, const std::string& userFolder) {
  FilePlaces places;
  places.installed = true;
  places.userDataFolder = userFolder;
  places.cardFile = UsersOrInstalled(userFolder, dataFolder, "cards.tpg");
  places.scoreTableFile = UsersOrInstalled(userFolder, dataFolder, "quintgr.ini");
  if (!userFolder.empty()) places.highScoreFile = InFolder(userFolder, "quintgr.hi");
  return places;
}

std::string InstalledDataFolder() {
  const std::string self = platform::OwnProgramPath();
  if (!self.empty()) return InstalledDataFolderFor(self);
  return platform::IsFolder(QUINTGR_INSTALLED_DATADIR) ? QUINTGR_INSTALLED_DATADIR : "";
}

std::string UserDataFolder() {
  const std::string home = HomeFolder();
  return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), home.c_str());
}

FilePlaces FindFilePlaces() {
  const bool cardFileNamed = ParamCount() >= 1;
  const bool hasPoints = FindFirst("quintgr.ini", kAnyAttribute) == 0;
  const bool gameFolder = hasPoints && FindFirst("cards.tpg", kAnyAttribute) == 0;
  const std::string dataFolder = InstalledDataFolder();
  if (dataFolder.empty()) return FilePlaces{};  // never installed: the game folder of old
  const FilePlaces installed = InstalledFilePlaces(dataFolder, UserDataFolder());
  if (!cardFileNamed && !gameFolder) return installed;
  FilePlaces places;
  if (ParamCount() < 2 && !hasPoints) places.fallbackScoreTableFile = installed.scoreTableFile;
  return places;
}

}  // namespace quintgr
