// SPDX-License-Identifier: MIT
// Card image files for the deck tool; see deck_file.h.
#include "deck_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "artwork.h"
#include "platform/dos.h"
#include "platform/host_files.h"

namespace deck {

namespace {

std::string Reason(int err) {
  std::string text = std::strerror(err);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

std::string Plural(std::uintmax_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string RecordList(const std::vector<int>& records) {
  std::string text = records.size() == 1 ? "record " : "records ";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text += i + 1 == records.size() ? " and " : ", ";
    text += std::to_string(records[i]);
  }
  return text;
}

}  // namespace

bool ReadDeckFile(const std::string& path, DeckFile& file, std::string& error) {
  FileHead head;
  if (ReadFileHead(path, kDeckBytes, head, error) != FileHeadResult::Read) return false;
  file.bytes = std::move(head.bytes);
  file.size = head.size;
  return true;
}

std::vector<std::string> DeckProblems(const DeckFile& file) {
  std::vector<std::string> problems;
  const std::size_t have = file.bytes.size();
  if (have < kDeckBytes) {
    problems.push_back("it holds " + Plural(have, "byte", "bytes") + ", " + std::to_string(kDeckBytes) +
                       " needed (54 records of " + std::to_string(kRecordBytes) + ")");
  }
  for (int record = 1; record <= kPictureCount; ++record) {
    const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
    if (at + kRecordBytes > have) break;
    const int w1 = Word(file.bytes, at);
    const int h1 = Word(file.bytes, at + 2);
    if (w1 != kCardWidth - 1 || h1 != kCardHeight - 1) {
      problems.push_back("record " + std::to_string(record) + " has the header " + std::to_string(w1) + ", " +
                         std::to_string(h1) + " (a " + std::to_string(w1 + 1) + "x" + std::to_string(h1 + 1) +
                         " picture), 49, 54 needed (50x55)");
    }
  }
  return problems;
}

std::vector<platform::PixelImage> DecodeDeck(const std::vector<std::uint8_t>& bytes) {
  std::vector<platform::PixelImage> pictures(kPictureCount);
  for (int record = 1; record <= kPictureCount; ++record) {
    const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
    if (at + kRecordBytes > bytes.size()) break;
    platform::DecodePicture(std::span(bytes).subspan(at, kRecordBytes), pictures[static_cast<std::size_t>(record - 1)]);
  }
  return pictures;
}

std::vector<std::uint8_t> EncodeDeck(const std::vector<platform::PixelImage>& pictures) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kDeckBytes);
  for (const platform::PixelImage& picture : pictures) {
    const std::vector<std::uint8_t> record = platform::EncodePicture(picture);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::string> SheetLosses(const DeckFile& file) {
  std::vector<std::string> losses;
  if (file.size > kDeckBytes) {
    losses.push_back("the " + Plural(file.size - kDeckBytes, "byte", "bytes") +
                     " after the 54th record are not on the sheet");
  }
  constexpr std::size_t kPlaneRow = (kCardWidth + 7) / 8;
  constexpr std::uint8_t kUnusedBits = static_cast<std::uint8_t>(0xFF >> (kCardWidth % 8));
  std::vector<int> reserved, unused, blue;
  const std::vector<platform::PixelImage> pictures = DecodeDeck(file.bytes);
  for (int record = 1; record <= kPictureCount; ++record) {
    const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
    if (at + kRecordBytes > file.bytes.size()) break;
    if (file.bytes[at + kRecordBytes - 2] != 0 || file.bytes[at + kRecordBytes - 1] != 0) reserved.push_back(record);
    for (std::size_t row = 0; row < 4 * static_cast<std::size_t>(kCardHeight); ++row) {
      if (file.bytes[at + 4 + row * kPlaneRow + kPlaneRow - 1] & kUnusedBits) {
        unused.push_back(record);
        break;
      }
    }
    for (std::uint8_t value : pictures[static_cast<std::size_t>(record - 1)].pixels) {
      if (value == 1) {
        blue.push_back(record);
        break;
      }
    }
  }
  if (!reserved.empty()) losses.push_back(RecordList(reserved) + ": the reserved bytes are not 0; import writes 0");
  if (!unused.empty()) {
    losses.push_back(RecordList(unused) + ": bits beyond the picture's width are set; import writes 0");
  }
  if (!blue.empty()) {
    losses.push_back(RecordList(blue) +
                     ": colour 1 (blue) shows on the sheet like value 0, the board's blue; import reads it as 0");
  }
  return losses;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  errno = 0;
  if (platform::ReplaceFile(path, bytes)) return true;
  if (platform::IsFolder(path)) {
    error = "it is a directory";
  } else if (errno != 0) {
    error = Reason(errno);
  } else {
    error = "it is no regular file";
  }
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace deck
