// SPDX-License-Identifier: MIT
#include "platform/picture.h"

namespace platform {

std::size_t PictureRecordSize(int width, int height) {
  return PlaneRowBytes(width) * 4 * static_cast<std::size_t>(height) + 6;
}

std::vector<std::uint8_t> EncodePicture(const PixelImage& image) {
  std::vector<std::uint8_t> record(PictureRecordSize(image.width, image.height), 0);
  WriteRecordSize(record.data(), image.width, image.height);
  const std::size_t b = PlaneRowBytes(image.width);
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = &record[PixelRowOffset(b, y)];
    for (int x = 0; x < image.width; ++x) SetPlanarPixel(row, b, static_cast<std::size_t>(x), image.At(x, y));
  }
  return record;
}

bool DecodePicture(std::span<const std::uint8_t> record, PixelImage& image) {
  if (record.size() < 4) return false;
  int width = 0, height = 0;
  ReadRecordSize(record.data(), width, height);
  const std::size_t b = PlaneRowBytes(width);
  if (record.size() < 4 + b * 4 * static_cast<std::size_t>(height)) return false;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &record[PixelRowOffset(b, y)];
    for (int x = 0; x < width; ++x) {
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          PlanarPixel(row, b, static_cast<std::size_t>(x));
    }
  }
  return true;
}

}  // namespace platform
