// quintgr-icon: draws the game's application icon from the default deck's
// own artwork. Two aces lie fanned over each other, the ace of hearts behind,
// the ace of spades in front, each tilted a little. The cards keep the shape
// they have on the 4:3 screen: an EGA pixel stands 1.3714 times as tall as
// it is wide. Every icon pixel is the average of 8x8 samples, so the small
// sizes stay smooth; value 0 (outside the rounded corners) is transparent.
//
// Usage: quintgr-icon FOLDER SIZE...  writes FOLDER/SIZExSIZE/quintgr.png,
// an 8-bit RGBA PNG, for each SIZE.
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "artwork.h"
#include "platform/render.h"

namespace {

constexpr double kPixelAspect = 1.3714;  // height of an EGA pixel over its width on a 4:3 screen
constexpr double kPi = 3.14159265358979323846;
constexpr double kScene = 96.0;  // side of the square scene, in screen units of one EGA pixel width
constexpr int kSamples = 8;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

struct PlacedCard {
  platform::PixelImage picture;
  double centreX, centreY, cosA, sinA;
};

PlacedCard Place(int record, double centreX, double centreY, double degrees) {
  const double a = degrees * kPi / 180.0;
  return {deck::DrawPicture(record), centreX, centreY, std::cos(a), std::sin(a)};
}

// The colour of the scene at (x, y); the cards are listed front first.
Rgba SceneAt(const std::vector<PlacedCard>& cards, double x, double y) {
  for (const PlacedCard& card : cards) {
    const double dx = x - card.centreX, dy = y - card.centreY;
    // Undo the tilt, then the tall pixels.
    const double u = dx * card.cosA + dy * card.sinA + deck::kCardWidth / 2.0;
    const double v = (-dx * card.sinA + dy * card.cosA) / kPixelAspect + deck::kCardHeight / 2.0;
    if (u < 0 || v < 0 || u >= deck::kCardWidth || v >= deck::kCardHeight) continue;
    const std::uint8_t index = card.picture.At(static_cast<int>(u), static_cast<int>(v));
    if (index == 0) continue;
    const platform::Rgb& c = platform::kEgaPalette[index];
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
  }
  return {};
}

std::vector<png_byte> DrawIcon(const std::vector<PlacedCard>& cards, int size) {
  std::vector<png_byte> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const double step = kScene / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = SceneAt(cards, (px + (sx + 0.5) / kSamples) * step, (py + (sy + 0.5) / kSamples) * step);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      png_byte* out = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + px) * 4];
      const auto byte = [](double v) { return static_cast<png_byte>(std::lround(std::fmin(1.0, v) * 255.0)); };
      if (sum.a > 0) {
        out[0] = byte(sum.r / sum.a);
        out[1] = byte(sum.g / sum.a);
        out[2] = byte(sum.b / sum.a);
      }
      out[3] = byte(sum.a / (kSamples * kSamples));
    }
  }
  return rgba;
}

// libpng reports errors by longjmp: the writer's locals are set before the
// setjmp and not changed after it.
struct PngWrite {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
  std::fprintf(stderr, "quintgr-icon: %s\n", text != nullptr ? text : "libpng error");
  png_longjmp(png, 1);
}

bool WriteRows(PngWrite& w, int size, const png_byte* pixels) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(w.png, 9);
  png_write_info(w.png, w.info);
  for (int y = 0; y < size; ++y) png_write_row(w.png, pixels + static_cast<std::size_t>(y) * size * 4);
  png_write_end(w.png, nullptr);
  return true;
}

bool WritePng(const std::string& path, int size, const std::vector<png_byte>& pixels) {
  PngWrite w;
  w.file = std::fopen(path.c_str(), "wb");
  if (w.file == nullptr) return false;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
  if (w.png != nullptr) w.info = png_create_info_struct(w.png);
  bool ok = w.png != nullptr && w.info != nullptr && WriteRows(w, size, pixels.data());
  png_destroy_write_struct(w.png != nullptr ? &w.png : nullptr, w.info != nullptr ? &w.info : nullptr);
  if (std::fclose(w.file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: quintgr-icon FOLDER SIZE...\n", stderr);
    return 2;
  }
  constexpr int kAceOfHearts = 2 * 13 + 13, kAceOfSpades = 3 * 13 + 13;
  const std::vector<PlacedCard> cards = {Place(kAceOfSpades, 57.0, 50.0, 11.0), Place(kAceOfHearts, 39.0, 46.0, -13.0)};
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
      std::fprintf(stderr, "quintgr-icon: bad size \"%s\" (8 to 1024)\n", argv[i]);
      return 2;
    }
    const int n = static_cast<int>(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (std::to_string(n) + "x" + std::to_string(n));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / "quintgr.png").string();
    if (ec || !WritePng(path, n, DrawIcon(cards, n))) {
      std::fprintf(stderr, "quintgr-icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
