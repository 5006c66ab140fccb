// Loads the 54 card pictures once per run, while the rules screen of the
// first game is up. The file is checked whole before any picture is kept: a
// file that cannot be read, is too short, or holds a record whose header is
// not that of a 50x55 picture would leave PutImage without a complete card,
// so it is refused with a message naming the file and the fault, and the
// program ends with code 0 as for a missing card file. Only regular files are
// opened (a directory or a pipe is refused, never waited for), and no more
// than the 83,484 bytes of the 54 records are ever read.
#include "screens/card_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/crt.h"
#include "platform/dos.h"

namespace quintgr {

std::array<std::vector<std::uint8_t>, PictureCount + 1> CardImages;

namespace {

constexpr int PictureWidthLess1 = 49;
constexpr int PictureHeightLess1 = 54;

std::string Reason(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Reads the first CardFileBytes bytes (or fewer, if the file is shorter) of
// a regular file; "" on success, otherwise why it cannot be read.
std::string ReadHead(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot be opened: " + Reason(errno);
  struct stat info {};
  std::string problem;
  if (::fstat(fd, &info) != 0) {
    problem = "cannot be read: " + Reason(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem = "cannot be read: it is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    problem = "cannot be read: it is not a regular file";
  } else {
    bytes.assign(CardFileBytes, 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = "cannot be read: " + Reason(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return problem;
}

[[noreturn]] void RefuseCardFile(const std::string& fileName, const std::string& problem) {
  const std::string message = "Fatal Error - card file \"" + fileName + "\" " + problem;
  WriteLn();
  WriteLn(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  Halt(0);
}

}  // namespace

std::string CheckCardFile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < static_cast<std::size_t>(CardFileBytes)) {
    return "it holds " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte, " : " bytes, ") +
           std::to_string(CardFileBytes) + " needed";
  }
  int firstBad = 0;
  int widthLess1 = 0, heightLess1 = 0, badCount = 0;
  for (int k = 1; k <= PictureCount; ++k) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * PictureRecordBytes;
    const int w1 = bytes[at] | (bytes[at + 1] << 8);
    const int h1 = bytes[at + 2] | (bytes[at + 3] << 8);
    if (w1 == PictureWidthLess1 && h1 == PictureHeightLess1) continue;
    if (badCount++ == 0) {
      firstBad = k;
      widthLess1 = w1;
      heightLess1 = h1;
    }
  }
  if (badCount == 0) return "";
  std::string problem = "record " + std::to_string(firstBad) + " has the header " + std::to_string(widthLess1) +
                        ", " + std::to_string(heightLess1) + " (a " + std::to_string(widthLess1 + 1) + "x" +
                        std::to_string(heightLess1 + 1) + " picture), 49, 54 needed";
  if (badCount > 1) problem += " (" + std::to_string(badCount) + " bad records in all)";
  return problem;
}

void ReadCardFile(const std::string& fileName) {
  GotoXY(5, 22);
  Write("Reading Card File   -   Please wait  ");
  std::vector<std::uint8_t> bytes;
  const std::string unreadable = ReadHead(fileName, bytes);
  if (!unreadable.empty()) RefuseCardFile(fileName, unreadable);
  const std::string unusable = CheckCardFile(bytes);
  if (!unusable.empty()) RefuseCardFile(fileName, "is not a usable deck: " + unusable);
  for (int k = 1; k <= PictureCount; ++k) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(k - 1) * PictureRecordBytes;
    CardImages[static_cast<std::size_t>(k)].assign(first, first + PictureRecordBytes);
  }
}

}  // namespace quintgr
