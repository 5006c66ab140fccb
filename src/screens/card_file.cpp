// SPDX-License-Identifier: MIT
// Loads the 54 card pictures once per run, while the rules screen of the
// first game is up. The file is checked whole before any picture is kept: a
// file that cannot be read, is too short, or holds a card record (1..52) whose
// header is not that of a 50x55 picture would leave PutImage without a
// complete card,
// so it is refused with a message naming the file and the fault, and the
// program ends with code 0 as for a missing card file. Only regular files are
// opened (a directory or a pipe is refused, never waited for), and no more
// than the 83,484 bytes of the 54 records are ever read.
#include "screens/card_file.h"


#include <cstdio>

#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/warnings.h"

namespace quintgr {

std::array<std::vector<std::uint8_t>, kPictureCount + 1> CardImages;

namespace {

constexpr int kPictureWidthLess1 = kPictureWidth - 1;
constexpr int kPictureHeightLess1 = kPictureHeight - 1;

[[noreturn]] void RefuseCardFile(const std::string& fileName, const std::string& problem) {
  const std::string message = "Fatal Error - card file \"" + fileName + "\" " + problem;
  WriteLn();
  WriteLn(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  platform::NoteFatal(message);
  Halt(0);
}

}  // namespace

std::string CheckCardFile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < static_cast<std::size_t>(kCardFileBytes)) {
    return "it holds " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte, " : " bytes, ") +
           std::to_string(kCardFileBytes) + " needed";
  }
  int firstBad = 0;
  int widthLess1 = 0, heightLess1 = 0, badCount = 0;
  // Records 53 and 54 are kept but never drawn, so their headers do not matter.
  for (int k = 1; k <= kCardPictureCount; ++k) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * kPictureRecordBytes;
    const int w1 = bytes[at] | (bytes[at + 1] << 8);
    const int h1 = bytes[at + 2] | (bytes[at + 3] << 8);
    if (w1 == kPictureWidthLess1 && h1 == kPictureHeightLess1) continue;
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
  FileHead head;
  std::string error;
  switch (ReadFileHead(fileName, kCardFileBytes, head, error)) {
    case FileHeadResult::NotOpened: RefuseCardFile(fileName, "cannot be opened: " + error);
    case FileHeadResult::NotRead: RefuseCardFile(fileName, "cannot be read: " + error);
    case FileHeadResult::Read: break;
  }
  const std::vector<std::uint8_t>& bytes = head.bytes;
  const std::string unusable = CheckCardFile(bytes);
  if (!unusable.empty()) RefuseCardFile(fileName, "is not a usable deck: " + unusable);
  for (int k = 1; k <= kPictureCount; ++k) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(k - 1) * kPictureRecordBytes;
    CardImages[static_cast<std::size_t>(k)].assign(first, first + kPictureRecordBytes);
  }
}

}  // namespace quintgr
