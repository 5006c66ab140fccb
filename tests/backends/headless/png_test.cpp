// SPDX-License-Identifier: MIT
// Screen files out and pictures in: palette PNGs that read back as the EGA
// colours, PNGs of other kinds converted to RGB, and clear failures for
// files that are missing, broken or absurd.
#include "backends/headless/png_io.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "e2e.h"
#include "fixtures.h"
#include "platform/graph.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

std::string Temp(const std::string& name) { return ::testing::TempDir() + "png_" + name; }

TEST(PngTest, ScreenShotReadsBackAsTheEgaColours) {
  testing_support::InstallGraphicsBackend();
  SetBkColor(1);
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(c * 40, 0, c * 40 + 39, 349);
  }
  SetColor(14);
  OutTextXY(10, 10, "Quintagridell");
  const auto screen = platform::RenderScreen(platform::TheMachine());
  const std::string path = Temp("shot.png");
  ASSERT_TRUE(platform::WriteIndexedPng(path, kScreenWidth, kScreenHeight, screen));

  platform::RgbImage image;
  std::string error;
  ASSERT_TRUE(platform::ReadRgbPng(path, image, error)) << error;
  ASSERT_EQ(image.width, kScreenWidth);
  ASSERT_EQ(image.height, kScreenHeight);
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const platform::Rgb want = platform::kEgaPalette[screen[i]];
    const platform::Rgb got = image.pixels[i];
    ASSERT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b) << "pixel " << i;
  }
  EXPECT_EQ(image.pixels[0].b, 0xAA);  // colour 0 drawn in the background blue
}

TEST(PngTest, WriteRefusesBadArguments) {
  const std::vector<std::uint8_t> four(4, 1);
  EXPECT_FALSE(platform::WriteIndexedPng(Temp("no/such/dir.png"), 2, 2, four));
  EXPECT_FALSE(platform::WriteIndexedPng(::testing::TempDir(), 2, 2, four));  // a folder
  for (auto [w, h] : {std::pair{3, 2}, {0, 4}, {-2, -2}, {4, 0}}) {
    const std::string path = Temp("bad_size.png");
    EXPECT_FALSE(platform::WriteIndexedPng(path, w, h, four)) << w << "x" << h;
    EXPECT_FALSE(e2e::FileExists(path));
  }
  const std::string path = Temp("bad_index.png");
  EXPECT_FALSE(platform::WriteIndexedPng(path, 2, 2, {0, 1, 16, 3}));
  EXPECT_FALSE(e2e::FileExists(path));
}

// Writes a picture with libpng's simple interface in the given format.
void WriteSimple(const std::string& path, int w, int h, png_uint_32 format, const void* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) << image.message;
}

TEST(PngTest, ReadConvertsOtherKindsToRgb) {
  platform::RgbImage image;
  std::string error;

  const std::uint8_t gray[] = {0, 128, 255};
  WriteSimple(Temp("gray.png"), 3, 1, PNG_FORMAT_GRAY, gray);
  ASSERT_TRUE(platform::ReadRgbPng(Temp("gray.png"), image, error)) << error;
  ASSERT_EQ(image.pixels.size(), 3u);
  EXPECT_EQ(image.pixels[1].r, 128);
  EXPECT_EQ(image.pixels[1].g, 128);
  EXPECT_EQ(image.pixels[2].b, 255);

  const std::uint8_t rgba[] = {10, 20, 30, 0, 200, 100, 50, 255};
  WriteSimple(Temp("rgba.png"), 2, 1, PNG_FORMAT_RGBA, rgba);
  ASSERT_TRUE(platform::ReadRgbPng(Temp("rgba.png"), image, error)) << error;
  ASSERT_EQ(image.width, 2);
  EXPECT_EQ(image.pixels[1].r, 200);
  EXPECT_EQ(image.pixels[1].g, 100);
  EXPECT_EQ(image.pixels[1].b, 50);

  const std::uint16_t wide[] = {0, 65535, 0, 65535, 65535, 65535};
  WriteSimple(Temp("rgb16.png"), 2, 1, PNG_FORMAT_LINEAR_RGB, wide);
  ASSERT_TRUE(platform::ReadRgbPng(Temp("rgb16.png"), image, error)) << error;
  EXPECT_EQ(image.pixels[0].r, 0);
  EXPECT_EQ(image.pixels[0].g, 255);
  EXPECT_EQ(image.pixels[1].b, 255);
}

std::string Chunk(const std::string& type, const std::string& data) {
  const auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

TEST(PngTest, ReadFailsClearly) {
  platform::RgbImage image;
  std::string error;
  EXPECT_FALSE(platform::ReadRgbPng(Temp("missing.png"), image, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  e2e::WriteFile(Temp("text.png"), "this is not a picture at all");
  EXPECT_FALSE(platform::ReadRgbPng(Temp("text.png"), image, error));
  EXPECT_NE(error.find("not a PNG file"), std::string::npos) << error;

  // A valid file cut short anywhere after its signature.
  const std::vector<std::uint8_t> pixels(64 * 64, 5);
  ASSERT_TRUE(platform::WriteIndexedPng(Temp("whole.png"), 64, 64, pixels));
  const std::string whole = e2e::ReadFile(Temp("whole.png"));
  for (std::size_t cut : {std::size_t{12}, std::size_t{33}, whole.size() / 2, whole.size() - 13}) {
    e2e::WriteFile(Temp("cut.png"), whole.substr(0, cut));
    error.clear();
    EXPECT_FALSE(platform::ReadRgbPng(Temp("cut.png"), image, error)) << cut;
    EXPECT_NE(error.find("bad PNG file"), std::string::npos) << error;
  }

  // A header that claims 20000x20000 pixels is refused before anything is allocated.
  const std::string ihdr("\x00\x00\x4E\x20\x00\x00\x4E\x20\x08\x02\x00\x00\x00", 13);
  e2e::WriteFile(Temp("huge.png"), std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", "x") +
                                Chunk("IEND", ""));
  EXPECT_FALSE(platform::ReadRgbPng(Temp("huge.png"), image, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

}  // namespace
