// SPDX-License-Identifier: MIT
// PNG files through libpng: 8-bit palette pictures of colour indexes out,
// and RGB pictures in (for the deck tool's import).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.h"

namespace platform {

// width*height colour indexes as the bytes of a palette PNG through
// kEgaPalette, with a Title text (UTF-8) when title is not empty; false for
// a size or index out of range.
bool EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& indexes, std::string& bytes,
                      std::string title = "");
// The same written to a file (removed again when the write fails).
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<std::uint8_t>& indexes, std::string title = "");

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  std::string title;  // the picture's Title text, "" when it has none
};
// Reads any PNG as 8-bit RGB; false with a message in error on failure.
bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace platform
