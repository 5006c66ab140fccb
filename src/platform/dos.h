// SPDX-License-Identifier: MIT
// DOS and run-time services: date and time of day, directory search, the
// mouse interrupt, the command line, exit, random numbers, text files and
// number conversions, with the rules of the old run-time library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse_driver.h"

struct DosDate {
  int year, month, day, dayOfWeek;
};
struct DosTime {
  int hour, minute, second, hundredths;
};
DosDate GetDate();
DosTime GetTime();

// DOS find-first: 0 when a directory entry of that name exists (a directory
// counts too), otherwise a DOS error code (2 file not found, 3 path not found).
int FindFirst(std::string_view name, int attributes);

// Software interrupt; only 0x33, the mouse driver, is answered. Without a
// driver the registers come back unchanged.
void Intr(int number, Registers& regs);

// The positional command-line arguments (set by main).
void SetCommandLine(std::vector<std::string> args);
int ParamCount();
std::string ParamStr(int n);  // 1-based; "" when absent

// Ends the process: logs "exit CODE" to the transcript, flushes, runs the
// exit procedure chain, exits with ExitCode. As in the old run-time, an exit
// procedure that installs itself keeps the previous ExitProc and puts it back
// before it returns; Halt calls ExitProc until it is null.
[[noreturn]] void Halt(int code);
extern void (*ExitProc)();
extern int ExitCode;

// Pseudo-random numbers: Random(n) is uniform in 0..n-1 (n >= 1).
void Randomize();  // reseed from the time of day
int Random(int n);
// The same generator on a state of the caller's own, for work that must not
// disturb the program's (a deal worked out from its number).
int RandomWith(std::uint32_t& seed, int n);
// The generator's state, as the old run-time exposed it (set it to replay).
extern std::uint32_t RandSeed;

// Text to number: leading spaces, optional sign, decimal digits or '$' and
// hex digits, nothing after, fitting 32 bits signed. Returns 0 and sets value
// on success, otherwise the 1-based position of the first bad character (the
// length + 1 when the text ends too early) and value 0.
int Val(std::string_view text, long& value);
// Number to text, right-aligned in width with spaces on the left.
std::string Str(long value, int width = 0);

// A text file open for reading, with the old run-time's rules: a line ends at
// CR (one LF right after it belongs to the line end; a lone LF is an ordinary
// character); byte 26 or the physical end ends the file.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // False when the file cannot be opened for reading (missing, a directory,
  // no permission). A failed open leaves the file at its end.
  bool OpenRead(const std::string& name);
  // Reads these bytes (a copy) as if they were the file's.
  void OpenBytes(std::string_view bytes);
  void Close();
  bool IsOpen() const { return file_ != nullptr || inMemory_; }

  // True at the physical end or at byte 26.
  bool Eof();
  // Read(s): at most maxLen characters, stopping before CR or byte 26.
  std::string ReadString(std::size_t maxLen);
  // ReadLn: skip past the next CR and one LF right after it.
  void SkipLine();
  // ReadLn(s): ReadString then SkipLine.
  std::string ReadLine(std::size_t maxLen = 255);
  // Read(c): one character; byte 26 at the end.
  char ReadChar();
  // Read(n): skip bytes up to 32, take the run of bytes above 32 and convert
  // it with Val; false when it is no number (value then 0). Nothing left gives 0.
  bool ReadInt(long& value);

 private:
  int Peek();
  int Next();
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;  // reading bytes_ instead of file_
  std::string bytes_;
  bool ended_ = false;  // met byte 26 or a read error
  long long read_ = 0;  // bytes taken so far
};

// Opens a regular file for reading: a directory, pipe or device is refused
// at once rather than read or waited for. The descriptor, or -1 with the
// reason in error ("no such file or directory", "it is a directory", "it is
// not a regular file"); opened tells whether the open itself succeeded.
int OpenRegularFile(const std::string& name, std::string& error, bool* opened = nullptr);

struct FileHead {
  std::vector<std::uint8_t> bytes;  // the first maxBytes bytes at most
  std::uintmax_t size = 0;          // the whole file's size
};
enum class FileHeadResult { Read, NotOpened, NotRead };
// Reads the first maxBytes bytes of a regular file with block reads.
FileHeadResult ReadFileHead(const std::string& name, std::size_t maxBytes, FileHead& head, std::string& error);
