// SPDX-License-Identifier: MIT
// quintgr-icon: writes the game's application icon (platform/app_icon.h,
// the same picture the window shows) as PNG files for the menu.
//
// Usage: quintgr-icon FOLDER SIZE...  writes FOLDER/SIZExSIZE/quintgr.png,
// an 8-bit RGBA PNG, for each SIZE.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app_icon.h"

namespace {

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

bool WritePng(const std::string& path, int size, const std::vector<std::uint8_t>& pixels) {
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
    std::fputs("usage: quintgr-icon FOLDER SIZE... [scalable]\n", stderr);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "scalable") {
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / "scalable";
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::string path = (folder / "quintgr.svg").string();
      std::FILE* f = ec ? nullptr : std::fopen(path.c_str(), "wb");
      const std::string svg = platform::AppIconSvg();
      const bool ok = f && std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
      if (!f || std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "quintgr-icon: cannot write %s\n", path.c_str());
        return 1;
      }
      continue;
    }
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
    if (ec || !WritePng(path, n, platform::DrawAppIcon(n))) {
      std::fprintf(stderr, "quintgr-icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
