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

// Bytes of a record for a picture of this size: ceil(w/8) * 4 * h + 6.
std::size_t PictureRecordSize(int width, int height);

// Encodes pixels into a record of PictureRecordSize bytes (reserved bytes 0).
std::vector<std::uint8_t> EncodePicture(const PixelImage& image);

// Decodes a record; false when it is shorter than its header says.
bool DecodePicture(std::span<const std::uint8_t> record, PixelImage& image);

}  // namespace platform
