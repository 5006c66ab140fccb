// SPDX-License-Identifier: MIT
// The host's file system (see host_files.h).
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// mkostemp's six characters replace the X's of this suffix.
constexpr char kTempSuffix[] = ".XXXXXX";
constexpr std::size_t kTempRandomLength = 6;
static_assert(sizeof(kTempSuffix) == 1 + kTempRandomLength + 1);  // the dot, the X's, the end
// A temporary file this old is no other game's rewrite still going on.
constexpr std::time_t kStaleTempSeconds = 60;

// How long a named pipe is given to find a program that writes to it.
constexpr int kPipeWriterWaitMs = 3000;

// The system's reason for an error, as part of a sentence.
std::string Reason(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string NotRegular(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
}

bool CheckRegular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::string SizeText(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMegabyte = 1024 * 1024;
  return bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB" : std::to_string(bytes) + " bytes";
}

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

// Writes data to fd; with failAfter >= 0 the write fails once that many
// bytes in all (counted in written) have gone.
bool WriteAll(int fd, std::string_view data, long failAfter, std::size_t& written) {
  std::size_t limit = data.size();
  bool injected = false;
  if (failAfter >= 0 && written + limit > static_cast<std::size_t>(failAfter)) {
    limit = static_cast<std::size_t>(failAfter) > written ? static_cast<std::size_t>(failAfter) - written : 0;
    injected = true;
  }
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  written += done;
  if (injected) errno = ENOSPC;  // as a full disk would
  return !injected;
}

mode_t DefaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool IsThereButNotRegular(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_regular_file(status);
}

std::optional<std::uintmax_t> FileSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

std::string OwnProgramPath() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return "";
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  std::string path;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = folder.find('/', at + 1);
    path = folder.substr(0, next);
    at = next;
    if (path.empty() || path == "/") continue;
    // A folder that is there already (perhaps where we may not create
    // anything, like /home) is fine as it is.
    struct stat st {};
    if (::mkdir(path.c_str(), 0700) != 0 && !(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return false;
  }
  return true;
}

namespace {

// Where a file written at path really lands: symbolic links followed to the
// end, a relative target taken from its link's folder, as the system does;
// "" for a loop or a link that cannot be read.
std::string LinkTarget(const std::string& path) {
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

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, long failAfter, std::string* reason) {
  return ReplaceFileWith(path, [bytes](const PutBytes& put) { return put(bytes); }, failAfter, reason);
}

bool ReplaceFileWith(const std::string& path, const std::function<bool(const PutBytes&)>& write, long failAfter,
                     std::string* reason) {
  std::string why;
  const auto fail = [&](std::string text) {
    if (reason) *reason = std::move(text);
    return false;
  };
  // Through a symbolic link the file goes where the link points, even when
  // nothing is there yet: renaming over the link itself would replace it.
  const std::string target = LinkTarget(path);
  if (target.empty()) return fail("it is a loop of symbolic links");
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed) {
    if (!S_ISREG(old.st_mode)) return fail(NotRegular(old));
    if (::access(target.c_str(), W_OK) != 0) return fail("it may not be written: " + Reason(errno));
  }

  RemoveStaleTemps(target);
  std::vector<char> temp(target.begin(), target.end());
  for (const char* c = kTempSuffix; *c; ++c) temp.push_back(*c);
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("no new file can be made in its folder: " + Reason(errno));
  const auto drop = [&](std::string text) {
    ::close(fd);
    ::unlink(temp.data());
    return fail(std::move(text));
  };

  // The new file is the old one's: same owner, group and permissions (a
  // game run as root must not take the player's file from them). A file
  // system that has none of its own (a FAT stick) gives every file the same
  // ones, and refusing there would keep nothing: what counts is the result.
  struct stat made {};
  if (::fstat(fd, &made) != 0) return drop(Reason(errno));
  const mode_t mode = existed ? static_cast<mode_t>(old.st_mode & 07777) : DefaultFileMode();
  if (existed && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    const uid_t uid = made.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
    const gid_t gid = made.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1);
    if (::fchown(fd, uid, gid) != 0 && (::fstat(fd, &made) != 0 || made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      return drop("the new file cannot have the old one's owner (user " + std::to_string(old.st_uid) + ", group " +
                  std::to_string(old.st_gid) + "): " + Reason(errno));
    }
  }
  if (::fchmod(fd, mode) != 0 && (::fstat(fd, &made) != 0 || (made.st_mode & 07777) != mode)) {
    return drop("the new file cannot have the old one's permissions: " + Reason(errno));
  }

  std::size_t written = 0;
  int writeError = 0;
  const bool wrote = write([&](std::string_view bytes) {
    if (WriteAll(fd, bytes, failAfter, written)) return true;
    writeError = errno;
    return false;
  });
  if (!wrote) return drop(writeError ? Reason(writeError) : "the old file could not be read to its end");
  if (::fsync(fd) != 0) return drop(Reason(errno));
  if (::close(fd) != 0) {
    why = Reason(errno);
    ::unlink(temp.data());
    return fail(why);
  }
  if (std::rename(temp.data(), target.c_str()) != 0) {
    why = Reason(errno);
    ::unlink(temp.data());
    return fail("the new file cannot take its place: " + why);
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

namespace {

int OpenForReading(const std::string& path, int flags = 0) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags, 0666);
}

// A file under its lock, or why it is not.
struct LockedFile {
  int fd = -1;
  bool made = false;  // it was not there: we made it, empty
  ChangeResult problem;
};

// The file at target (no link) opened and locked, made empty when it is not
// there. The program that held the lock may have replaced the file
// meanwhile: the new one is opened then. A lock held by another program
// is waited for up to waitMs, in growing steps.
LockedFile LockFile(const std::string& target, int waitMs) {
  LockedFile locked;
  const auto give = [&](Change change, std::string reason) {
    if (locked.fd >= 0) ::close(locked.fd);
    locked.fd = -1;
    locked.problem = {change, std::move(reason)};
    return locked;
  };
  const auto start = std::chrono::steady_clock::now();
  int stepMs = 1;
  for (;;) {
    locked.made = false;
    locked.fd = OpenForReading(target);
#ifdef __EMSCRIPTEN__
    // In the browser one program runs per page and the lock is the
    // storage's own (every store is one transaction), so nothing is made
    // ahead of the new file: a missing one stays missing until its rename.
    if (locked.fd < 0 && errno == ENOENT) {
      locked.made = true;
      return locked;
    }
#endif
    if (locked.fd < 0 && errno == ENOENT) {
      locked.fd = OpenForReading(target, O_CREAT | O_EXCL);
      if (locked.fd < 0 && errno == EEXIST) continue;  // another program made it first
      if (locked.fd < 0) return give(Change::Failed, "it is not there and cannot be made: " + Reason(errno));
      locked.made = true;
    }
    if (locked.fd < 0) return give(Change::Unreadable, Reason(errno));
    struct stat opened {};
    if (::fstat(locked.fd, &opened) != 0) return give(Change::Unreadable, Reason(errno));
    if (!S_ISREG(opened.st_mode)) return give(Change::Unreadable, NotRegular(opened));
    if (::flock(locked.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(locked.fd);
      locked.fd = -1;
      const auto waited = std::chrono::steady_clock::now() - start;
      if (waited >= std::chrono::milliseconds(waitMs)) {
        return give(Change::Busy, "another game has been changing it for " + std::to_string((waitMs + 500) / 1000) +
                                      " seconds");
      }
      ::usleep(static_cast<useconds_t>(stepMs) * 1000);
      stepMs = std::min(stepMs * 2, 50);
      continue;
    }
    // (A file system without locks goes on without one: the rename still
    // keeps every file whole.)
    struct stat now {};
    if (::stat(target.c_str(), &now) == 0 && opened.st_dev == now.st_dev && opened.st_ino == now.st_ino) {
      return locked;
    }
    ::close(locked.fd);  // replaced (or removed) while we waited
  }
}

// Closes the locked file; one we made that is still empty goes again (the
// change failed, so nothing should be left of it).
void Unlock(const std::string& target, LockedFile& locked, bool done) {
  struct stat opened {};
  struct stat now {};
  if (!done && locked.made && ::fstat(locked.fd, &opened) == 0 && opened.st_size == 0 &&
      ::stat(target.c_str(), &now) == 0 && opened.st_dev == now.st_dev && opened.st_ino == now.st_ino) {
    ::unlink(target.c_str());
  }
  ::close(locked.fd);
}

// A regular file of at most maxSize bytes; its problem when not.
ChangeResult CheckSize(int fd, std::uintmax_t maxSize) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {Change::Unreadable, Reason(errno)};
  if (static_cast<std::uintmax_t>(st.st_size) > maxSize) return {Change::Unreadable, "it is larger than " + SizeText(maxSize)};
  return {};
}

// Runs body on the file at path under its lock; body gives Failed with its
// reason when the rewrite fails.
ChangeResult UnderLock(const std::string& path, std::uintmax_t maxSize, int waitMs,
                       const std::function<ChangeResult(int fd, bool made)>& body) {
  const std::string target = LinkTarget(path);
  if (target.empty()) return {Change::Failed, "it is a loop of symbolic links"};
  LockedFile locked = LockFile(target, waitMs);
  if (locked.fd < 0 && !locked.made) return locked.problem;
  ChangeResult result = locked.fd >= 0 ? CheckSize(locked.fd, maxSize) : ChangeResult{};
  if (result.change == Change::Done) result = body(locked.fd, locked.made);
  if (locked.fd >= 0) Unlock(target, locked, result.change == Change::Done);
  return result;
}

// Reads fd to its end a piece at a time (none for -1, no file); false on a
// read error.
bool ReadPieces(int fd, const std::function<bool(std::string_view piece)>& take) {
  if (fd < 0) return true;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!take(std::string_view(buf, static_cast<std::size_t>(n)))) return false;
  }
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::uintmax_t maxSize, std::string& bytes) {
  const int fd = OpenForReading(path);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  bool ok = CheckRegular(fd) && CheckSize(fd, maxSize).change == Change::Done;
  ok = ok && ReadPieces(fd, [&](std::string_view piece) {
         bytes.append(piece);
         return bytes.size() <= maxSize;  // it may have grown since
       });
  ::close(fd);
  return ok ? ReadResult::Read : ReadResult::Unreadable;
}

ReadResult ReadWholeFileOrPipe(const std::string& path, std::uintmax_t maxSize, std::string& bytes,
                               std::string& reason) {
  const int fd = OpenForReading(path);
  if (fd < 0) {
    reason = Reason(errno);
    return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    reason = S_ISDIR(st.st_mode) ? "it is a directory" : "it is neither a regular file nor a pipe";
    ::close(fd);
    return ReadResult::Unreadable;
  }
  // Opened without waiting, a pipe reads as ended while no program has it
  // open for writing, and as "try again" while one has but wrote nothing yet.
  const auto tooLarge = [&] { return bytes.size() > maxSize; };
  bool writer = S_ISREG(st.st_mode);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<std::size_t>(n));
      writer = true;
      if (tooLarge()) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 && writer) break;
    if (n < 0 && errno != EAGAIN) {
      reason = Reason(errno);
      ::close(fd);
      return ReadResult::Unreadable;
    }
    if (n < 0) writer = true;
    int timeout = -1;  // a writer is there: its bytes come when they come
    if (!writer) {
      const auto waited = std::chrono::steady_clock::now() - start;
      timeout = kPipeWriterWaitMs - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
      if (timeout <= 0) {
        reason = "it is a pipe that no program writes to";
        ::close(fd);
        return ReadResult::Unreadable;
      }
      timeout = std::min(timeout, 50);  // a writer's arrival alone wakes nobody
    }
    pollfd wait{fd, POLLIN, 0};
    ::poll(&wait, 1, timeout);
  }
  ::close(fd);
  if (tooLarge()) {
    reason = "it is larger than " + SizeText(maxSize);
    return ReadResult::Unreadable;
  }
  return ReadResult::Read;
}

ChangeResult RewriteFile(const std::string& path, std::uintmax_t maxSize,
                         const std::function<std::string(const std::string* old)>& change, long failAfter,
                         int waitMs) {
  return UnderLock(path, maxSize, waitMs, [&](int fd, bool made) -> ChangeResult {
    std::string old;
    if (!ReadPieces(fd, [&](std::string_view piece) {
          old.append(piece);
          return old.size() <= maxSize;
        })) {
      return {Change::Unreadable, old.size() > maxSize ? "it is larger than " + SizeText(maxSize) : Reason(errno)};
    }
    const std::string bytes = change(made ? nullptr : &old);
    std::string reason;
    if (!ReplaceFile(path, bytes, failAfter, &reason)) return {Change::Failed, reason};
    return {};
  });
}

ChangeResult AppendToFile(const std::string& path, const std::function<std::string(std::optional<char> last)>& tail,
                          std::uintmax_t maxSize, int waitMs) {
  return UnderLock(path, maxSize, waitMs, [&](int fd, bool) -> ChangeResult {
    const auto write = [&](const PutBytes& put) {
      std::optional<char> last;
      const bool read = ReadPieces(fd, [&](std::string_view piece) {
        last = piece.back();
        return put(piece);
      });
      return read && put(tail(last));
    };
    std::string reason;
    if (!ReplaceFileWith(path, write, -1, &reason)) return {Change::Failed, reason};
    return {};
  });
}

}  // namespace platform
