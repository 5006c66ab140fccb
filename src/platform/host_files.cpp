// SPDX-License-Identifier: MIT
// The host's file system (see host_files.h).
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool ReplaceFile(const std::string& path, std::string_view bytes, long failAfter) {
  return ReplaceFileWith(path, [bytes](const PutBytes& put) { return put(bytes); }, failAfter);
}

bool ReplaceFileWith(const std::string& path, const std::function<bool(const PutBytes&)>& write, long failAfter) {
  // Through a symbolic link the file goes where the link points, even when
  // nothing is there yet: renaming over the link itself would replace it.
  const std::string target = LinkTarget(path);
  if (target.empty()) return false;
  struct stat st {};
  mode_t mode = DefaultFileMode();
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    if (::access(target.c_str(), W_OK) != 0) return false;
    mode = static_cast<mode_t>(st.st_mode & 07777);
  }

  RemoveStaleTemps(target);
  std::vector<char> temp(target.begin(), target.end());
  for (const char* c = kTempSuffix; *c; ++c) temp.push_back(*c);
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // The new file keeps the old one's permissions; failing to set them is no
  // reason to lose its contents.
  (void)::fchmod(fd, mode);
  std::size_t written = 0;
  bool ok = write([&](std::string_view bytes) { return WriteAll(fd, bytes, failAfter, written); });
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.data(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.data());
    return false;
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

// How long an addition waits for another program's.
constexpr int kLockTries = 200;
constexpr int kLockStepMs = 10;

int OpenForReading(const std::string& path, int create = 0) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | create, 0666);
}

// The file opened and locked. The program that held the lock may have
// replaced the file meanwhile: the new one is opened then. -1 when it cannot
// be opened.
int OpenLocked(const std::string& path) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    const int fd = OpenForReading(path, O_CREAT);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fd;  // no locks on this file system
      ::close(fd);
      ::usleep(kLockStepMs * 1000);
      continue;
    }
    struct stat opened {};
    struct stat now {};
    if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &now) == 0 && opened.st_dev == now.st_dev &&
        opened.st_ino == now.st_ino) {
      return fd;
    }
    ::close(fd);
  }
  return OpenForReading(path);
}

// Whether fd is a regular file of at most maxSize bytes.
bool RegularWithin(int fd, std::uintmax_t maxSize) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= maxSize;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::uintmax_t maxSize, std::string& bytes) {
  const int fd = OpenForReading(path);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  bool ok = RegularWithin(fd, maxSize);
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
    ok = bytes.size() <= maxSize;  // it may have grown since
  }
  ::close(fd);
  return ok ? ReadResult::Read : ReadResult::Unreadable;
}

AppendResult AppendToFile(const std::string& path, const std::function<std::string(std::optional<char> last)>& tail,
                          std::uintmax_t maxSize) {
  // The lock is held until the new file has replaced the old one.
  const int fd = OpenLocked(path);
  if (fd < 0) return AppendResult::Unreadable;
  if (!RegularWithin(fd, maxSize)) {
    ::close(fd);
    return AppendResult::Unreadable;
  }
  const auto write = [&](const PutBytes& put) {
    char buf[65536];
    std::optional<char> last;
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      if (!put(std::string_view(buf, static_cast<std::size_t>(n)))) return false;
      last = buf[n - 1];
    }
    return put(tail(last));
  };
  const bool done = ReplaceFileWith(path, write);
  ::close(fd);
  return done ? AppendResult::Done : AppendResult::Failed;
}

}  // namespace platform
