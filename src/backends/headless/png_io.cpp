// SPDX-License-Identifier: MIT
// PNG files through libpng. libpng reports errors by longjmp, so each
// setjmp lives in a small function whose locals are set before it and never
// changed after; everything the work touches lives in a context owned by the
// caller, and no C++ object is created between the setjmp and a possible
// jump.
#include "backends/headless/png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <new>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr int kMaxSide = 16384;

struct PngContext {
  std::FILE* file = nullptr;
  std::string* out = nullptr;  // where a picture is written to
  bool outOfMemory = false;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->message, sizeof ctx->message, "%s", text != nullptr ? text : "libpng error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// --- writing ------------------------------------------------------------------

struct WriteJob {
  int width;
  int height;
  const std::uint8_t* indexes;
  png_color palette[16];
  char* title;  // the picture's Title text (UTF-8), or null
};

// libpng's write function: the bytes go to the context's string.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  try {
    ctx->out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    ctx->outOfMemory = true;
  }
  if (ctx->outOfMemory) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

bool WriteWithLibpng(PngContext& ctx, const WriteJob& job) {
  if (setjmp(png_jmpbuf(ctx.png))) return false;
  png_set_write_fn(ctx.png, &ctx, AppendBytes, FlushNothing);
  png_set_IHDR(ctx.png, ctx.info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(ctx.png, ctx.info, job.palette, 16);
  if (job.title != nullptr) {
    static char key[] = "Title";
    static char none[] = "";
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = key;
    text.text = job.title;
    text.itxt_length = std::strlen(job.title);
    text.lang = none;
    text.lang_key = none;
    png_set_text(ctx.png, ctx.info, &text, 1);
  }
  png_write_info(ctx.png, ctx.info);
  for (int y = 0; y < job.height; ++y) {
    png_write_row(ctx.png, job.indexes + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width));
  }
  png_write_end(ctx.png, nullptr);
  return true;
}

// --- reading ------------------------------------------------------------------

struct ReadJob {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_bytep>* rows = nullptr;
  std::vector<std::uint8_t>* data = nullptr;
  bool tooLarge = false;
};

bool ReadWithLibpng(PngContext& ctx, ReadJob& job) {
  if (setjmp(png_jmpbuf(ctx.png))) return false;
  png_init_io(ctx.png, ctx.file);
  png_set_sig_bytes(ctx.png, 8);
  png_read_info(ctx.png, ctx.info);
  job.width = png_get_image_width(ctx.png, ctx.info);
  job.height = png_get_image_height(ctx.png, ctx.info);
  if (job.width == 0 || job.height == 0 || job.width > kMaxSide || job.height > kMaxSide) {
    job.tooLarge = true;
    return false;
  }
  png_set_expand(ctx.png);
  png_set_strip_16(ctx.png);
  png_set_strip_alpha(ctx.png);
  png_set_gray_to_rgb(ctx.png);
  png_set_interlace_handling(ctx.png);
  png_read_update_info(ctx.png, ctx.info);
  const png_size_t rowBytes = png_get_rowbytes(ctx.png, ctx.info);
  if (rowBytes != static_cast<png_size_t>(job.width) * 3) {
    std::snprintf(ctx.message, sizeof ctx.message, "unexpected pixel format after conversion");
    return false;
  }
  // The vectors belong to the caller; resizing them changes no local here.
  try {
    job.data->resize(rowBytes * job.height);
    job.rows->resize(job.height);
  } catch (const std::bad_alloc&) {
    std::snprintf(ctx.message, sizeof ctx.message, "out of memory");
    return false;
  }
  for (png_uint_32 y = 0; y < job.height; ++y) (*job.rows)[y] = job.data->data() + rowBytes * y;
  png_read_image(ctx.png, job.rows->data());
  png_read_end(ctx.png, nullptr);
  return true;
}

}  // namespace

bool EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& indexes, std::string& bytes,
                      std::string title) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  for (std::uint8_t v : indexes) {
    if (v > 15) return false;
  }
  WriteJob job{width, height, indexes.data(), {}, title.empty() ? nullptr : title.data()};
  for (int i = 0; i < 16; ++i) {
    job.palette[i] = {kEgaPalette[static_cast<std::size_t>(i)].r, kEgaPalette[static_cast<std::size_t>(i)].g,
                      kEgaPalette[static_cast<std::size_t>(i)].b};
  }

  bytes.clear();
  PngContext ctx;
  ctx.out = &bytes;
  ctx.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
  if (ctx.png != nullptr) ctx.info = png_create_info_struct(ctx.png);
  const bool ok = ctx.png != nullptr && ctx.info != nullptr && WriteWithLibpng(ctx, job);
  png_destroy_write_struct(ctx.png != nullptr ? &ctx.png : nullptr, ctx.info != nullptr ? &ctx.info : nullptr);
  return ok;
}

bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indexes,
                     std::string title) {
  std::string bytes;
  if (!EncodeIndexedPng(width, height, indexes, bytes, std::move(title))) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& error) {
  PngContext ctx;
  ctx.file = std::fopen(path.c_str(), "rb");
  if (ctx.file == nullptr) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, ctx.file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    std::fclose(ctx.file);
    error = path + ": not a PNG file";
    return false;
  }
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> data;
  ReadJob job;
  job.rows = &rows;
  job.data = &data;
  ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
  if (ctx.png != nullptr) ctx.info = png_create_info_struct(ctx.png);
  const bool created = ctx.png != nullptr && ctx.info != nullptr;
  const bool ok = created && ReadWithLibpng(ctx, job);
  image.title.clear();
  png_textp texts = nullptr;
  const int textCount = ok ? png_get_text(ctx.png, ctx.info, &texts, nullptr) : 0;
  for (int i = 0; i < textCount; ++i) {
    if (std::strcmp(texts[i].key, "Title") == 0 && texts[i].text != nullptr) image.title = texts[i].text;
  }
  png_destroy_read_struct(ctx.png != nullptr ? &ctx.png : nullptr, ctx.info != nullptr ? &ctx.info : nullptr,
                          nullptr);
  std::fclose(ctx.file);
  if (!ok) {
    if (job.tooLarge) {
      error = path + ": picture of " + std::to_string(job.width) + "x" + std::to_string(job.height) +
              " pixels is too large (at most " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + ")";
    } else if (!created) {
      error = path + ": out of memory";
    } else {
      error = path + ": bad PNG file (" + std::string(ctx.message) + ")";
    }
    return false;
  }
  image.width = static_cast<int>(job.width);
  image.height = static_cast<int>(job.height);
  image.pixels.resize(static_cast<std::size_t>(job.width) * job.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
  }
  return true;
}

}  // namespace platform
