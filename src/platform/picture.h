// SPDX-License-Identifier: MIT
// The picture record layout of GetImage/PutImage and of the card image file:
// width-1 and height-1 as little-endian 16-bit words, then per pixel row four
// plane rows (plane 3 first) of ceil(width/8) bytes, most significant bit the
// leftmost pixel, then two reserved bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // colour index 0..15, row by row

  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The planar layout itself, for GetImage/PutImage and the coders below.
// Bytes of one plane row of a picture width pixels wide.
inline std::size_t PlaneRowBytes(std::int64_t width) { return static_cast<std::size_t>((width + 7) / 8); }
// Where pixel row y (its four plane rows) begins in a record.
inline std::size_t PixelRowOffset(std::size_t planeRowBytes, std::int64_t y) {
  return 4 + static_cast<std::size_t>(y) * 4 * planeRowBytes;
}
// The colour of pixel x of the pixel row that begins at row.
inline std::uint8_t PlanarPixel(const std::uint8_t* row, std::size_t planeRowBytes, std::size_t x) {
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  std::uint8_t colour = 0;
  for (int plane = 3; plane >= 0; --plane) {
    if (row[static_cast<std::size_t>(3 - plane) * planeRowBytes + x / 8] & bit) {
      colour = static_cast<std::uint8_t>(colour | (1 << plane));
    }
  }
  return colour;
}
// Sets the bits of colour for pixel x of a pixel row whose bits are clear.
inline void SetPlanarPixel(std::uint8_t* row, std::size_t planeRowBytes, std::size_t x, std::uint8_t colour) {
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  for (int plane = 3; plane >= 0; --plane) {
    if ((colour >> plane) & 1) row[static_cast<std::size_t>(3 - plane) * planeRowBytes + x / 8] |= bit;
  }
}
// The header: width-1 and height-1 as little-endian 16-bit words.
inline void WriteRecordSize(std::uint8_t* record, std::int64_t width, std::int64_t height) {
  record[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  record[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  record[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  record[3] = static_cast<std::uint8_t>((height - 1) >> 8);
}
inline void ReadRecordSize(const std::uint8_t* record, int& width, int& height) {
  width = (record[0] | (record[1] << 8)) + 1;
  height = (record[2] | (record[3] << 8)) + 1;
}

// Bytes of a record for a picture of this size: ceil(w/8) * 4 * h + 6.
std::size_t PictureRecordSize(int width, int height);

// Encodes pixels into a record of PictureRecordSize bytes (reserved bytes 0).
std::vector<std::uint8_t> EncodePicture(const PixelImage& image);

// Decodes a record; false when it is shorter than its header says.
bool DecodePicture(std::span<const std::uint8_t> record, PixelImage& image);

}  // namespace platform
