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
// new file keeps the old one's permissions (new files: 0666 less the umask).
// Temporaries of earlier rewrites that never finished (regular, ours, a
// minute old) are removed first. False, with the old file untouched, when
// anything fails. failAfter, when 0 or more, makes the write fail after that
// many bytes (for tests).
bool ReplaceFile(const std::string& path, std::string_view bytes, long failAfter = -1);
// The same with the bytes given piece by piece, for a file too long to hold
// (the game history, copied with its new line): write hands each piece to
// put, which is false when it could not be written, and is false itself
// when the bytes could not be made; either keeps the old file.
using PutBytes = std::function<bool(std::string_view bytes)>;
bool ReplaceFileWith(const std::string& path, const std::function<bool(const PutBytes&)>& write, long failAfter = -1);

// The whole of a regular file of at most maxSize bytes, into bytes.
enum class ReadResult { Read, Missing, Unreadable };
ReadResult ReadWholeFile(const std::string& path, std::uintmax_t maxSize, std::string& bytes);

// Adds tail(last) at the end of the file at path (last: the old file's last
// byte, none for an empty or new file), all or nothing: the file is rewritten as
// ReplaceFileWith does, the old bytes copied a piece at a time. Programs
// adding to one file at the same time take turns (a lock on the file, given
// up after two seconds rather than hang), so that none rewrites it without
// the others' additions. A missing file is made. Unreadable (and nothing
// changed) for something there that is no regular file, cannot be read or
// is over maxSize; Failed (and nothing changed) when the rewrite fails.
enum class AppendResult { Done, Unreadable, Failed };
AppendResult AppendToFile(const std::string& path, const std::function<std::string(std::optional<char> last)>& tail,
                          std::uintmax_t maxSize);

}  // namespace platform
