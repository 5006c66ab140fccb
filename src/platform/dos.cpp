// SPDX-License-Identifier: MIT
// DOS and run-time services for the game: the clock and calendar of the
// backend, a find-first presence test on the host file system, interrupt
// 0x33 to the mouse driver (mouse_driver.cpp), the command line, exit,
// the run-time's random generator, number conversions, and text files read
// by the old run-time's rules (a line ends at CR, byte 26 ends the file).
//
// Files are only ever read here, and never in a way that can block or run
// without end: only regular files open, and reading stops at a fixed cap.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/hex.h"
#include "platform/machine.h"

std::uint32_t RandSeed = 0;

namespace {

std::vector<std::string>& CommandLine() {
  static std::vector<std::string> args;
  return args;
}

// A text file is read no further than this, whatever it holds.
constexpr long long kTextFileCap = 64LL * 1024 * 1024;

constexpr int kEndOfFile = 26;

// --- find-first -------------------------------------------------------------

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// DOS wildcard match: * and ? as usual, and "X.*" also matches a name
// without any extension, as "*.*" matches every name.
bool WildcardMatch(const std::string& pattern, const char* name) {
  if (fnmatch(pattern.c_str(), name, 0) == 0) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      std::string_view(name).find('.') == std::string_view::npos) {
    return fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name, 0) == 0;
  }
  return false;
}

}  // namespace

DosDate GetDate() {
  platform::DateTime t = platform::TheBackend().Now();
  return DosDate{t.year, t.month, t.day, t.dayOfWeek};
}

DosTime GetTime() {
  platform::DateTime t = platform::TheBackend().Now();
  return DosTime{t.hour, t.minute, t.second, t.hundredths};
}

int FindFirst(std::string_view name, int /*attributes*/) {
  constexpr int kFileNotFound = 2;
  constexpr int kPathNotFound = 3;
  if (name.empty()) return kFileNotFound;
  std::string path(name);
  std::string::size_type slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  if (base.empty()) return kFileNotFound;
  if (!HasWildcard(base)) return lstat(path.c_str(), &st) == 0 ? 0 : kFileNotFound;

  DIR* dir = opendir(folder.c_str());
  if (!dir) return kPathNotFound;
  int result = kFileNotFound;
  while (dirent* entry = readdir(dir)) {
    std::string_view entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    if (WildcardMatch(base, entry->d_name)) {
      result = 0;
      break;
    }
  }
  closedir(dir);
  return result;
}

void Intr(int number, Registers& regs) {
  if (number == 0x33) platform::MouseDriverCall(regs);
}

void SetCommandLine(std::vector<std::string> args) { CommandLine() = std::move(args); }

int ParamCount() { return static_cast<int>(CommandLine().size()); }

std::string ParamStr(int n) {
  if (n < 1 || n > ParamCount()) return "";
  return CommandLine()[static_cast<std::size_t>(n - 1)];
}

void (*ExitProc)() = nullptr;
int ExitCode = 0;

void Halt(int code) {
  ExitCode = code;
  platform::Transcript("exit " + std::to_string(code));
  std::fflush(stdout);
  std::fflush(stderr);
  while (ExitProc) {
    void (*proc)() = ExitProc;
    ExitProc = nullptr;
    proc();
  }
  std::exit(ExitCode);
}

void Randomize() {
  DosTime t = GetTime();
  RandSeed = static_cast<std::uint32_t>(t.hour) << 24 | static_cast<std::uint32_t>(t.minute) << 16 |
             static_cast<std::uint32_t>(t.second) << 8 | static_cast<std::uint32_t>(t.hundredths);
}

int RandomWith(std::uint32_t& seed, int n) {
  if (n <= 0) return 0;
  seed = seed * 134775813u + 1u;
  return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint64_t>(n)) >> 32);
}

int Random(int n) { return RandomWith(RandSeed, n); }

int Val(std::string_view text, long& value) {
  value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  long long magnitude = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    int d = hex ? platform::HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) break;
    magnitude = magnitude * (hex ? 16 : 10) + d;
    if (magnitude > limit) return static_cast<int>(i + 1);
  }
  if (digits == 0 || i < text.size()) return static_cast<int>(i + 1);
  value = static_cast<long>(negative ? -magnitude : magnitude);
  return 0;
}

std::string Str(long value, int width) {
  std::string s = std::to_string(value);
  if (width > 0 && s.size() < static_cast<std::size_t>(width)) {
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  }
  return s;
}

// --- text files --------------------------------------------------------------

TextFile::~TextFile() { Close(); }

bool TextFile::OpenRead(const std::string& name) {
  Close();
  ended_ = true;
  if (name.empty()) return false;
  std::string error;
  const int fd = OpenRegularFile(name, error);
  if (fd < 0) return false;
  file_ = fdopen(fd, "rb");
  if (!file_) {
    close(fd);
    return false;
  }
  ended_ = false;
  read_ = 0;
  return true;
}

void TextFile::OpenBytes(std::string_view bytes) {
  Close();
  bytes_.assign(bytes);
  inMemory_ = true;
  ended_ = false;
  read_ = 0;
}

void TextFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = false;
  bytes_.clear();
  ended_ = true;
}

int TextFile::Peek() {
  if ((!file_ && !inMemory_) || ended_) return -1;
  int c = EOF;
  if (inMemory_) {
    if (static_cast<std::size_t>(read_) < bytes_.size()) c = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(read_)]);
  } else {
    c = std::getc(file_);
  }
  if (c == EOF || c == kEndOfFile || read_ >= kTextFileCap) {
    ended_ = true;
    return -1;
  }
  if (!inMemory_) std::ungetc(c, file_);
  return c;
}

int TextFile::Next() {
  int c = Peek();
  if (c >= 0) {
    if (!inMemory_) std::getc(file_);
    ++read_;
  }
  return c;
}

bool TextFile::Eof() { return Peek() < 0; }

std::string TextFile::ReadString(std::size_t maxLen) {
  std::string s;
  while (s.size() < maxLen) {
    int c = Peek();
    if (c < 0 || c == '\r') break;
    s.push_back(static_cast<char>(Next()));
  }
  return s;
}

void TextFile::SkipLine() {
  for (;;) {
    int c = Next();
    if (c < 0) return;
    if (c == '\r') break;
  }
  if (Peek() == '\n') Next();
}

std::string TextFile::ReadLine(std::size_t maxLen) {
  std::string s = ReadString(maxLen);
  SkipLine();
  return s;
}

char TextFile::ReadChar() {
  int c = Next();
  return static_cast<char>(c < 0 ? kEndOfFile : c);
}

bool TextFile::ReadInt(long& value) {
  value = 0;
  while (Peek() >= 0 && Peek() <= ' ') Next();
  std::string run;
  while (Peek() > ' ') run.push_back(static_cast<char>(Next()));
  if (run.empty()) return false;
  return Val(run, value) == 0;
}

namespace {
std::string Reason(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}
}  // namespace

int OpenRegularFile(const std::string& name, std::string& error, bool* opened) {
  if (opened) *opened = false;
  // Non-blocking, so that opening a named pipe cannot wait for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return -1;
  }
  if (opened) *opened = true;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = Reason(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "it is a directory";
  } else if (!S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

FileHeadResult ReadFileHead(const std::string& name, std::size_t maxBytes, FileHead& head, std::string& error) {
  bool opened = false;
  const int fd = OpenRegularFile(name, error, &opened);
  if (fd < 0) return opened ? FileHeadResult::NotRead : FileHeadResult::NotOpened;
  struct stat st {};
  head.size = fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  head.bytes.assign(maxBytes, 0);
  std::size_t got = 0;
  while (got < head.bytes.size()) {
    const ssize_t n = read(fd, head.bytes.data() + got, head.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason(errno);
      close(fd);
      return FileHeadResult::NotRead;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  head.bytes.resize(got);
  // A file that shrank or grew while it was read: what was read counts.
  if (got < maxBytes || head.size < got) head.size = got;
  return FileHeadResult::Read;
}
