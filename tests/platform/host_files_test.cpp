// SPDX-License-Identifier: MIT
// The host-files module's rewrites given piece by piece, its changes under
// the file's lock (additions at the end, whole rewrites): all or nothing,
// never one program's change lost to another's, a file it cannot read or
// lock left alone with the reason, the owner kept; and its reader of files
// and pipes, which never waits for a pipe nobody writes to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e.h"
#include "platform/host_files.h"

namespace fs = std::filesystem;
using platform::Change;

namespace {

// Holds the lock a program changing path takes, as another program would.
class OutsideLock {
 public:
  explicit OutsideLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CREAT, 0644)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~OutsideLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string Increment(const std::string* old) { return std::to_string(old ? std::stoi("0" + *old) + 1 : 1); }

}  // namespace

TEST(HostFiles, APieceByPieceRewriteIsWholeOrNothing) {
  const std::string path = e2e::MakeTempDir("host-files-pieces") + "/file";
  e2e::WriteFile(path, "old line\n");
  const auto pieces = [](bool sourceFails) {
    return
        [sourceFails](const platform::PutBytes& put) { return put("old line\n") && !sourceFails && put("new line\n"); };
  };
  for (long failAfter : {0L, 5L, 9L, 12L}) {  // in the first piece, at its end, in the second
    std::string reason;
    EXPECT_FALSE(platform::ReplaceFileWith(path, pieces(false), failAfter, &reason)) << failAfter;
    EXPECT_EQ(reason, "no space left on device");
    EXPECT_EQ(e2e::ReadFile(path), "old line\n") << failAfter;
  }
  EXPECT_FALSE(platform::ReplaceFileWith(path, pieces(true)));
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left";
  EXPECT_TRUE(platform::ReplaceFileWith(path, pieces(false), 18));
  EXPECT_EQ(e2e::ReadFile(path), "old line\nnew line\n");
}

TEST(HostFiles, AnAdditionSeesTheLastByteAndLeavesWhatItCannotReadAlone) {
  const std::string dir = e2e::MakeTempDir("host-files-append");
  std::string seen;
  const auto tail = [&seen](std::optional<char> last) {
    seen += last ? *last : '-';
    return std::string("x\n");
  };
  EXPECT_EQ(platform::AppendToFile(dir + "/new", tail, 100).change, Change::Done);
  EXPECT_EQ(platform::AppendToFile(dir + "/new", tail, 100).change, Change::Done);
  EXPECT_EQ(e2e::ReadFile(dir + "/new"), "x\nx\n");
  e2e::WriteFile(dir + "/cut", "no line end");
  EXPECT_EQ(platform::AppendToFile(dir + "/cut", tail, 100).change, Change::Done);
  e2e::WriteFile(dir + "/nul", std::string(1, '\0'));  // a last byte of 0 is no empty file
  EXPECT_EQ(platform::AppendToFile(dir + "/nul", tail, 100).change, Change::Done);
  EXPECT_EQ(seen, std::string("-\nd") + '\0');

  e2e::WriteFile(dir + "/big", std::string(101, 'b'));
  const platform::ChangeResult big = platform::AppendToFile(dir + "/big", tail, 100);
  EXPECT_EQ(big.change, Change::Unreadable);
  EXPECT_EQ(big.reason, "it is larger than 100 bytes");
  EXPECT_EQ(e2e::ReadFile(dir + "/big"), std::string(101, 'b'));
  fs::create_directory(dir + "/folder");
  const platform::ChangeResult folder = platform::AppendToFile(dir + "/folder", tail, 100);
  EXPECT_EQ(folder.change, Change::Unreadable);
  EXPECT_EQ(folder.reason, "it is a directory");
  // Nothing there and nowhere to make it: that is no file that cannot be read.
  const platform::ChangeResult missing = platform::AppendToFile(dir + "/missing/file", tail, 100);
  EXPECT_EQ(missing.change, Change::Failed);
  EXPECT_EQ(missing.reason, "it is not there and cannot be made: no such file or directory");

  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(dir + "/new", 100, bytes), platform::ReadResult::Read);
  EXPECT_EQ(bytes, "x\nx\n");
  EXPECT_EQ(platform::ReadWholeFile(dir + "/gone", 100, bytes), platform::ReadResult::Missing);
  EXPECT_EQ(platform::ReadWholeFile(dir + "/big", 100, bytes), platform::ReadResult::Unreadable);
  EXPECT_EQ(platform::ReadWholeFile(dir + "/folder", 100, bytes), platform::ReadResult::Unreadable);
}

// Many programs changing one file at the same time, each many times: every
// change is in the end, whichever way the rewrites and renames interleave.
TEST(HostFiles, ChangesAtTheSameTimeAllCount) {
  const std::string dir = e2e::MakeTempDir("host-files-together");
  constexpr int kPrograms = 16;
  constexpr int kChanges = 8;
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kChanges; ++k) {
        ok = ok && platform::RewriteFile(dir + "/count", 100, Increment).change == Change::Done;
        ok = ok && platform::AppendToFile(dir + "/lines", [p](std::optional<char>) {
                     return std::to_string(p) + "\n";
                   }, 100000).change == Change::Done;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(e2e::ReadFile(dir + "/count"), std::to_string(kPrograms * kChanges));
  const std::vector<std::string> lines = e2e::SplitLines(e2e::ReadFile(dir + "/lines"));
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kPrograms * kChanges));
  for (int p = 0; p < kPrograms; ++p) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::to_string(p)), kChanges) << p;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file is left";
}

TEST(HostFiles, ALockHeldTooLongChangesNothing) {
  const std::string dir = e2e::MakeTempDir("host-files-busy");
  const std::string path = dir + "/file";
  e2e::WriteFile(path, "1");
  {
    OutsideLock held(path);
    const auto start = std::chrono::steady_clock::now();
    const platform::ChangeResult busy = platform::RewriteFile(path, 100, Increment, -1, 300);
    EXPECT_EQ(busy.change, Change::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(platform::AppendToFile(path, [](std::optional<char>) { return "x"; }, 100, 300).change, Change::Busy);
    EXPECT_EQ(e2e::ReadFile(path), "1");
  }
  // A lock given up within the wait is waited for.
  OutsideLock held(path);
  std::thread release([&held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    held.Release();
  });
  EXPECT_EQ(platform::RewriteFile(path, 100, Increment, -1, 5000).change, Change::Done);
  release.join();
  EXPECT_EQ(e2e::ReadFile(path), "2");

  // A file that was not there and could not be written is not left behind, empty.
  EXPECT_EQ(platform::RewriteFile(dir + "/new", 100, Increment, 0).change, Change::Failed);
  EXPECT_FALSE(fs::exists(dir + "/new"));
  EXPECT_EQ(platform::RewriteFile(dir + "/new", 100, [](const std::string* old) {
    return old ? std::string("there") : std::string("none");
  }).change, Change::Done);
  EXPECT_EQ(e2e::ReadFile(dir + "/new"), "none");
}

// Run as root (a game under sudo), the new file stays the player's; a
// program that may write the file but not give it its owner keeps the old.
TEST(HostFiles, TheNewFileKeepsTheOldOnesOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of another user needs root";
  constexpr uid_t kNobody = 65534;
  char folder[] = "/tmp/quintgr-owner-XXXXXX";  // a folder any user can reach
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string dir = folder;
  ASSERT_EQ(::chmod(folder, 0777), 0);
  const std::string path = dir + "/file";
  e2e::WriteFile(path, "1");
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(platform::RewriteFile(path, 100, Increment).change, Change::Done);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(e2e::ReadFile(path), "2");

  // Now root's file, open to all; nobody may rewrite it but not make it its own.
  ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const platform::ChangeResult r = platform::RewriteFile(path, 100, Increment);
    ::_exit(r.change == Change::Failed && r.reason.find("the old one's owner (user 0, group 0)") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rewrite as nobody was not refused with the reason";
  EXPECT_EQ(e2e::ReadFile(path), "2");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file is left";
  fs::remove_all(dir);
}

TEST(HostFiles, TheReaderTakesPipesButWaitsForNoneThatNobodyWrites) {
  const std::string dir = e2e::MakeTempDir("host-files-pipes");
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes;
  std::string reason;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::ReadWholeFileOrPipe(fifo, 100, bytes, reason), platform::ReadResult::Unreadable);
  EXPECT_EQ(reason, "it is a pipe that no program writes to");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  // A writer that comes a little later, and writes in two pieces.
  std::thread writer([&fifo] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "key ", 4), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(::write(fd, "Enter\n", 6), 6);
    ::close(fd);
  });
  EXPECT_EQ(platform::ReadWholeFileOrPipe(fifo, 100, bytes, reason), platform::ReadResult::Read);
  writer.join();
  EXPECT_EQ(bytes, "key Enter\n");

  bytes.clear();
  e2e::WriteFile(dir + "/file", "wait 1\n");
  EXPECT_EQ(platform::ReadWholeFileOrPipe(dir + "/file", 100, bytes, reason), platform::ReadResult::Read);
  EXPECT_EQ(bytes, "wait 1\n");
  struct Case {
    std::string path;
    platform::ReadResult result;
    std::string reason;
  } refused[] = {
      {dir + "/gone", platform::ReadResult::Missing, "no such file or directory"},
      {dir, platform::ReadResult::Unreadable, "it is a directory"},
      {"/dev/null", platform::ReadResult::Unreadable, "it is neither a regular file nor a pipe"},
      {dir + "/file", platform::ReadResult::Unreadable, "it is larger than 3 bytes"},
  };
  for (const Case& c : refused) {
    bytes.clear();
    EXPECT_EQ(platform::ReadWholeFileOrPipe(c.path, c.reason.find("3 bytes") != std::string::npos ? 3 : 100, bytes,
                                            reason),
              c.result)
        << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
}
