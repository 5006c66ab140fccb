// SPDX-License-Identifier: MIT
// The host's file system, for the game's own files: paths and bytes in, no
// game state. The high scores, the file places and the points-table reader
// go through it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether path names a folder (following links).
bool IsFolder(const std::string& path);
// Whether something of that name is there at all (file, folder, device...).
bool PathExists(const std::string& path);
// Whether path names something that is there but is no regular file (a
// folder, a device, a pipe): reading it could block or never end.
bool IsThereButNotRegular(const std::string& path);
// The size of a regular file; none when it cannot be told.
std::optional<std::uintmax_t> FileSize(const std::string& path);
// The full path of the running program; "" when it cannot be read.
std::string OwnProgramPath();

// Creates folder and its missing parents, each private to the user (mode
// 0700); a folder that is there already is fine as it is. True when the
// folder is there at the end ("" counts as there).
bool MakeFolders(const std::string& folder);

// Replaces the file at path with bytes, all or nothing: the bytes go into a
// temporary file beside it (path, a dot and six letters or digits), which
// is synced and renamed over path; the folder is synced after. Through a
// symbolic link the file the link points to is replaced, or made when it is
// not there yet; the link stays (a loop of links writes nothing). A path that is no
// regular file, or a file without write permission, is not replaced. The
// new file keeps the old one's owner, group and permissions (new files: ours,
// 0666 less the umask); when it cannot have them (a game run as root in a
// player's folder can, a player in another's cannot) the old file is kept.
// Temporaries of earlier rewrites that never finished (regular, ours, a
// minute old) are removed first. False, with the old file untouched and what
// went wrong in reason ("no space left on device"), when anything fails.
// failAfter, when 0 or more, makes the write fail after that many bytes (for
// tests).
bool ReplaceFile(const std::string& path, std::string_view bytes, long failAfter = -1, std::string* reason = nullptr);
// The same with the bytes given piece by piece, for a file too long to hold
// (the game history, copied with its new line): write hands each piece to
// put, which is false when it could not be written, and is false itself
// when the bytes could not be made; either keeps the old file.
using PutBytes = std::function<bool(std::string_view bytes)>;
bool ReplaceFileWith(const std::string& path, const std::function<bool(const PutBytes&)>& write, long failAfter = -1,
                     std::string* reason = nullptr);

// The whole of a regular file of at most maxSize bytes, into bytes.
enum class ReadResult { Read, Missing, Unreadable };
ReadResult ReadWholeFile(const std::string& path, std::uintmax_t maxSize, std::string& bytes);
// The same for a file that may also be a pipe (a named one, or the shell's
// <(...) and /dev/stdin), read to its end. A named pipe that no program
// opens for writing within a few seconds is Unreadable rather than waited
// for. reason says why a file is Missing or Unreadable.
ReadResult ReadWholeFileOrPipe(const std::string& path, std::uintmax_t maxSize, std::string& bytes,
                               std::string& reason);

// Changes to a file that several programs share (the high scores, the game
// history) are made under a lock on the file, held from the read of the old
// file to the rename of the new one, so that none rewrites it without
// another's change. Each waits this long for the lock, then gives up and
// changes nothing.
constexpr int kLockWaitMs = 10000;

enum class Change {
  Done,        // the new file is in place
  Unreadable,  // something there that is no regular file, cannot be read or is too large: kept as it is
  Busy,        // another program held the lock for the whole wait: kept as it is
  Failed,      // the new file could not be made (nor a missing one created): the old one is kept
};
struct ChangeResult {
  Change change = Change::Done;
  std::string reason;  // for all but Done, what happened, to be shown to the player
};

// Rewrites the file at path under its lock: change gets the old bytes (null
// when there was no file; one is made) and gives the new ones, written as
// ReplaceFile does. Over maxSize is Unreadable.
ChangeResult RewriteFile(const std::string& path, std::uintmax_t maxSize,
                         const std::function<std::string(const std::string* old)>& change, long failAfter = -1,
                         int waitMs = kLockWaitMs);

// Adds tail(last) at the end of the file at path (last: the old file's last
// byte, none for an empty or new file), under its lock, all or nothing: the
// file is rewritten as ReplaceFileWith does, the old bytes copied a piece at
// a time. A missing file is made.
ChangeResult AppendToFile(const std::string& path, const std::function<std::string(std::optional<char> last)>& tail,
                          std::uintmax_t maxSize, int waitMs = kLockWaitMs);

}  // namespace platform
