// SPDX-License-Identifier: MIT
// The default deck's artwork, drawn pixel by pixel in the 16 EGA colours:
// 52 card faces, a card back (record 53) and a blank card (record 54), each
// 50x55 like every picture of a card image file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture.h"
#include "screens/card_file.h"

namespace deck {

// The card file's sizes, as the game reads them.
constexpr int kCardWidth = quintgr::kPictureWidth;
constexpr int kCardHeight = quintgr::kPictureHeight;
constexpr int kPictureCount = quintgr::kPictureCount;
constexpr int kRecordBytes = quintgr::kPictureRecordBytes;
constexpr int kDeckBytes = quintgr::kCardFileBytes;

// Record numbers follow the game's picture index: (suit - 1) * 13 + rank - 1
// for rank 2..14 (14 the ace) and suit 1 clubs, 2 diamonds, 3 hearts, 4 spades.
constexpr int kBackRecord = 53;
constexpr int kBlankRecord = 54;

// The picture of one record, 1..54.
platform::PixelImage DrawPicture(int record);

// The 54 records back to back: the default card image file.
std::vector<std::uint8_t> MakeDefaultDeck();

}  // namespace deck
