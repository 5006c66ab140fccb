// SPDX-License-Identifier: MIT
// Lays the 54 pictures of a card image file out on one sheet and reads them
// back. The sheet shows the pictures as the board does: value 0 is the
// board's blue. Reading matches each pixel to the 16 EGA colours exactly, so
// a sheet edited in a paint program comes back only if it kept the colours.
#include "sheet.h"

#include <cstdio>

#include "artwork.h"
#include "platform/render.h"

namespace deck {

SheetPlace PlaceOf(int record) {
  const int row = record <= 52 ? (record - 1) / kSheetColumns + 1 : kSheetRows;
  const int column = record <= 52 ? (record - 1) % kSheetColumns + 1 : record - 52;
  return {kSheetMargin + (column - 1) * (kCardWidth + kSheetGap),
          kSheetMargin + (row - 1) * (kCardHeight + kSheetGap), row, column};
}

platform::PixelImage MakeSheet(const std::vector<platform::PixelImage>& pictures) {
  platform::PixelImage sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.pixels.assign(static_cast<std::size_t>(kSheetWidth * kSheetHeight), kBoardBlue);
  for (int record = 1; record <= kPictureCount && record <= static_cast<int>(pictures.size()); ++record) {
    const platform::PixelImage& picture = pictures[static_cast<std::size_t>(record - 1)];
    const SheetPlace at = PlaceOf(record);
    for (int y = 0; y < kCardHeight && y < picture.height; ++y) {
      for (int x = 0; x < kCardWidth && x < picture.width; ++x) {
        const std::uint8_t value = picture.At(x, y);
        sheet.pixels[static_cast<std::size_t>((at.y + y) * kSheetWidth + at.x + x)] =
            value == 0 ? kBoardBlue : value;
      }
    }
  }
  return sheet;
}

namespace {

// The colour index of an exact EGA colour, -1 for any other.
int EgaIndex(platform::Rgb c) {
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb& p = platform::kEgaPalette[static_cast<std::size_t>(i)];
    if (p.r == c.r && p.g == c.g && p.b == c.b) return i;
  }
  return -1;
}

std::string Hex(platform::Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

}  // namespace

bool ReadSheet(const platform::RgbImage& sheet, std::vector<platform::PixelImage>& pictures,
               std::string& error) {
  if (sheet.width != kSheetWidth || sheet.height != kSheetHeight) {
    error = "the sheet is " + std::to_string(sheet.width) + "x" + std::to_string(sheet.height) +
            " pixels, a card sheet is " + std::to_string(kSheetWidth) + "x" + std::to_string(kSheetHeight);
    return false;
  }
  pictures.assign(kPictureCount, platform::PixelImage{});
  for (int record = 1; record <= kPictureCount; ++record) {
    const SheetPlace at = PlaceOf(record);
    platform::PixelImage& picture = pictures[static_cast<std::size_t>(record - 1)];
    picture.width = kCardWidth;
    picture.height = kCardHeight;
    picture.pixels.assign(static_cast<std::size_t>(kCardWidth * kCardHeight), 0);
    for (int y = 0; y < kCardHeight; ++y) {
      for (int x = 0; x < kCardWidth; ++x) {
        const int sx = at.x + x;
        const int sy = at.y + y;
        const platform::Rgb c = sheet.pixels[static_cast<std::size_t>(sy * kSheetWidth + sx)];
        const int index = EgaIndex(c);
        if (index < 0) {
          error = "pixel (" + std::to_string(sx) + ", " + std::to_string(sy) + ") has the colour " + Hex(c) +
                  ", which is none of the 16 EGA colours (picture " + std::to_string(record) + ", row " +
                  std::to_string(at.row) + " column " + std::to_string(at.column) + ", its pixel (" +
                  std::to_string(x) + ", " + std::to_string(y) + "))";
          return false;
        }
        picture.pixels[static_cast<std::size_t>(y * kCardWidth + x)] =
            static_cast<std::uint8_t>(index == kBoardBlue ? 0 : index);
      }
    }
  }
  return true;
}

}  // namespace deck
