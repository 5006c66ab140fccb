// SPDX-License-Identifier: MIT
// The card image file: 54 picture records of 1546 bytes, loaded once per run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quintgr {

constexpr int kPictureCount = 54;
constexpr int kCardPictureCount = 52;  // the cards; 53 and 54 are never drawn
constexpr int kPictureWidth = 50, kPictureHeight = 55;
// A record: the width and height less one (two words each), four planes of
// rows of whole bytes, two reserved bytes.
constexpr int kPictureRecordBytes = 4 + 4 * kPictureHeight * ((kPictureWidth + 7) / 8) + 2;
static_assert(kPictureRecordBytes == 1546);
constexpr int kCardFileBytes = kPictureCount * kPictureRecordBytes;

// CardImages[1..54] (slot 0 unused).
extern std::array<std::vector<std::uint8_t>, kPictureCount + 1> CardImages;

// What is wrong with a card image file's contents, or "" when it is usable:
// at least 54 records, each card record (1..52) with the header of a 50x55
// picture.
std::string CheckCardFile(const std::vector<std::uint8_t>& bytes);

// Shows "Reading Card File   -   Please wait  " at (5, 22) and loads the
// pictures. A file that cannot be used is refused with a message naming it
// (text screen and standard error) and the program ends with code 0.
void ReadCardFile(const std::string& fileName);

}  // namespace quintgr
