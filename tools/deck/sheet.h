// SPDX-License-Identifier: MIT
// The picture sheet of a card image file: the 54 pictures on one image, the
// four suits in rows of 13 (2 to ace), the two extra pictures in a fifth row,
// on the board's blue. Pixel value 0 shows as that blue, as on the board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "artwork.h"
#include "backends/headless/png_io.h"
#include "platform/picture.h"

namespace deck {

constexpr int kSheetMargin = 6;
constexpr int kSheetGap = 6;
constexpr int kSheetColumns = 13;
constexpr int kSheetRows = 5;
constexpr int kSheetWidth = 2 * kSheetMargin + kSheetColumns * kCardWidth + (kSheetColumns - 1) * kSheetGap;
constexpr int kSheetHeight = 2 * kSheetMargin + kSheetRows * kCardHeight + (kSheetRows - 1) * kSheetGap;
constexpr std::uint8_t kBoardBlue = 1;

struct SheetPlace {
  int x, y;       // top-left pixel of the picture on the sheet
  int row, column;  // 1-based
};
// Where record 1..54 stands on the sheet.
SheetPlace PlaceOf(int record);

// The sheet as colour indexes 0..15 (pixel value 0 already turned blue).
// pictures holds the 54 pictures, each 50x55.
platform::PixelImage MakeSheet(const std::vector<platform::PixelImage>& pictures);

// Reads the 54 pictures back from a sheet. Blue and black give pixel value
// 0, every other EGA colour its own index. False with a message naming the
// first bad pixel (or the wrong size) in error.
bool ReadSheet(const platform::RgbImage& sheet, std::vector<platform::PixelImage>& pictures,
               std::string& error);

}  // namespace deck
