#include "platform/picture.h"

namespace platform {

namespace {
std::size_t BytesPerPlaneRow(int width) { return static_cast<std::size_t>((width + 7) / 8); }
}  // namespace

std::size_t PictureRecordSize(int width, int height) {
  return BytesPerPlaneRow(width) * 4 * static_cast<std::size_t>(height) + 6;
}

std::vector<std::uint8_t> EncodePicture(const PixelImage& image) {
  std::vector<std::uint8_t> record(PictureRecordSize(image.width, image.height), 0);
  const auto w1 = static_cast<unsigned>(image.width - 1);
  const auto h1 = static_cast<unsigned>(image.height - 1);
  record[0] = static_cast<std::uint8_t>(w1 & 0xFF);
  record[1] = static_cast<std::uint8_t>(w1 >> 8);
  record[2] = static_cast<std::uint8_t>(h1 & 0xFF);
  record[3] = static_cast<std::uint8_t>(h1 >> 8);
  const std::size_t b = BytesPerPlaneRow(image.width);
  for (int y = 0; y < image.height; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      std::uint8_t* row = &record[4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(3 - plane)) * b];
      for (int x = 0; x < image.width; ++x) {
        if ((image.At(x, y) >> plane) & 1) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return record;
}

bool DecodePicture(std::span<const std::uint8_t> record, PixelImage& image) {
  if (record.size() < 4) return false;
  const int width = (record[0] | (record[1] << 8)) + 1;
  const int height = (record[2] | (record[3] << 8)) + 1;
  const std::size_t b = BytesPerPlaneRow(width);
  if (record.size() < 4 + b * 4 * static_cast<std::size_t>(height)) return false;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      const std::uint8_t* row = &record[4 + (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(3 - plane)) * b];
      for (int x = 0; x < width; ++x) {
        if (row[x / 8] & (0x80 >> (x % 8))) {
          image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] |=
              static_cast<std::uint8_t>(1 << plane);
        }
      }
    }
  }
  return true;
}

}  // namespace platform
