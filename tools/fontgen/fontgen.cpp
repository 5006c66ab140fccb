// SPDX-License-Identifier: MIT
// Turns two gzip-compressed PSF console fonts (an 8x8 and an 8x14 one, with
// Unicode tables) into the C++ tables of platform/font.h, indexed by code
// page 437 code. Each code's glyph is the one whose Unicode table lists the
// code's character; a few conventional look-alikes stand in when a font lacks
// a character. The console collection's "Uni2" sets are reduced ones: they
// draw double box lines as single lines and the arrows as triangles, lack a
// few symbols, and hold wrong glyphs in a few places. A code whose glyph is
// missing, blank or the same as another code's comes from the full sets of
// the same collection and size beside it (e.g. FullGreek-VGA14.psf.gz) when
// they are there; the mixed-up Greek letters of the 8x8 sets and the symbols
// no font has come from a small table of VGA-style shapes kept here.
// Anything still missing becomes a blank glyph with a warning.
//
//   quintgr-fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

struct Font {
  int height = 0;
  int width = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // one byte per row (width <= 8)
  std::map<char32_t, std::size_t> glyphOf;        // first glyph listing each character
  bool hasUnicode = false;
};

bool ReadGzip(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + (errno != 0 ? std::strerror(errno) : "out of memory");
    return false;
  }
  std::uint8_t buffer[16384];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int code = 0;
      const char* message = gzerror(file, &code);
      error = "cannot read " + path + ": " + (code == Z_ERRNO ? std::strerror(errno) : message);
      gzclose(file);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    if (out.size() > (64u << 20)) {
      error = path + ": too large for a console font";
      gzclose(file);
      return false;
    }
  }
  gzclose(file);
  return true;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void Map(Font& font, char32_t c, std::size_t glyph) { font.glyphOf.emplace(c, glyph); }

bool ParsePsf1(const std::vector<std::uint8_t>& d, Font& font, std::string& error) {
  if (d.size() < 4) {
    error = "truncated header";
    return false;
  }
  const int mode = d[2];
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  const std::size_t charSize = d[3];
  font.width = 8;
  font.height = static_cast<int>(charSize);
  std::size_t at = 4;
  if (charSize == 0 || d.size() < at + count * charSize) {
    error = "truncated glyph data";
    return false;
  }
  for (std::size_t g = 0; g < count; ++g, at += charSize) {
    font.glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at),
                             d.begin() + static_cast<std::ptrdiff_t>(at + charSize));
  }
  if ((mode & 0x02) == 0) return true;
  font.hasUnicode = true;
  // Per glyph: 16-bit little-endian characters up to 0xFFFF; after a 0xFFFE
  // come sequences of combining characters, which a single code cannot use.
  for (std::size_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) {
        error = "truncated Unicode table";
        return false;
      }
      const unsigned u = d[at] | static_cast<unsigned>(d[at + 1]) << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        Map(font, static_cast<char32_t>(u), g);
      }
    }
  }
  return true;
}

// One UTF-8 character of a PSF2 Unicode table; false on a malformed one.
bool NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& at, std::size_t end, char32_t& c) {
  const std::string_view text(reinterpret_cast<const char*>(d.data()), end);
  return platform::DecodeUtf8(text, at, c);
}

bool ParsePsf2(const std::vector<std::uint8_t>& d, Font& font, std::string& error) {
  if (d.size() < 32) {
    error = "truncated header";
    return false;
  }
  const std::uint32_t headerSize = Le32(d, 8);
  const std::uint32_t flags = Le32(d, 12);
  const std::uint32_t count = Le32(d, 16);
  const std::uint32_t charSize = Le32(d, 20);
  const std::uint32_t height = Le32(d, 24);
  const std::uint32_t width = Le32(d, 28);
  if (width == 0 || width > 8 || height == 0 || height > 64 || charSize != height || count == 0 ||
      count > 65536) {
    error = "unsupported glyph format (" + std::to_string(width) + "x" + std::to_string(height) +
            ", " + std::to_string(count) + " glyphs)";
    return false;
  }
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  std::size_t at = headerSize;
  if (headerSize < 32 || headerSize > d.size() ||
      d.size() - headerSize < static_cast<std::size_t>(count) * charSize) {
    error = "truncated glyph data";
    return false;
  }
  for (std::uint32_t g = 0; g < count; ++g, at += charSize) {
    font.glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at),
                             d.begin() + static_cast<std::ptrdiff_t>(at + charSize));
  }
  if ((flags & 1u) == 0) return true;
  font.hasUnicode = true;
  // Per glyph: UTF-8 characters up to 0xFF; 0xFE starts sequences.
  for (std::uint32_t g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) {
        error = "truncated Unicode table";
        return false;
      }
      if (d[at] == 0xFF) {
        ++at;
        break;
      }
      if (d[at] == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      char32_t c = 0;
      if (!NextUtf8(d, at, d.size(), c)) {
        error = "malformed Unicode table";
        return false;
      }
      if (!inSequence) Map(font, c, g);
    }
  }
  return true;
}

bool LoadFont(const std::string& path, int expectedHeight, Font& font, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadGzip(path, data, error)) return false;
  bool ok = false;
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) {
    ok = ParsePsf1(data, font, error);
  } else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
    ok = ParsePsf2(data, font, error);
  } else {
    error = "not a PSF font";
  }
  if (!ok) {
    error = path + ": " + error;
    return false;
  }
  if (font.height != expectedHeight) {
    error = path + ": glyphs are " + std::to_string(font.height) + " pixels high, expected " +
            std::to_string(expectedHeight);
    return false;
  }
  return true;
}

// Characters that look the same in a VGA font, tried when the first is missing.
char32_t LookAlike(char32_t c) {
  switch (c) {
    case 0x00DF: return 0x03B2;  // sharp s / beta
    case 0x00B5: return 0x03BC;  // micro / mu
    case 0x03A9: return 0x2126;  // Omega / ohm
    case 0x03A3: return 0x2211;  // Sigma / n-ary sum
    case 0x2219: return 0x00B7;  // bullet operator / middle dot
    case 0x00A0: return 0x0020;  // no-break space / space
    case 0x03B5: return 0x2208;  // epsilon / element of
    case 0x03C6: return 0x2205;  // phi / empty set
    case 0x25BA: return 0x25B6;  // black right-pointing pointer / triangle
    case 0x25C4: return 0x25C0;  // black left-pointing pointer / triangle
    default: return 0;
  }
}

constexpr std::size_t kNone = SIZE_MAX;

// The glyph of a code in a font (its own character, else a look-alike), or kNone.
std::size_t Find(const Font& font, int code) {
  std::size_t glyph = kNone;
  const char32_t c = platform::kCp437[static_cast<std::size_t>(code)];
  if (!font.hasUnicode) {
    glyph = static_cast<std::size_t>(code);
  } else if (auto it = font.glyphOf.find(c); it != font.glyphOf.end()) {
    glyph = it->second;
  } else if (auto alt = font.glyphOf.find(LookAlike(c)); LookAlike(c) != 0 && alt != font.glyphOf.end()) {
    glyph = alt->second;
  }
  return glyph < font.glyphs.size() ? glyph : kNone;
}

bool Blank(const std::vector<std::uint8_t>& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t b) { return b == 0; });
}

// Glyphs this program draws itself, in the same style, for the few symbols
// that no font of the console collection has (and the superscript n, which
// the full sets draw as a copyright sign); used only where the main font has
// no good glyph. The 8x8 sets approximate some Greek letters of codes
// 224..239 with look-alikes; we keep what they give.
const std::map<int, std::vector<std::uint8_t>>& Drawn(int height) {
  static const std::map<int, std::vector<std::uint8_t>> eight = {
      {0x9E, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
      {0xA9, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
      {0xEC, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
      {0xEF, {0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00}},  // intersection
      {0xF0, {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00}},  // identical to
  };
  static const std::map<int, std::vector<std::uint8_t>> fourteen = {
      {0x9E, {0x00, 0xF8, 0xCC, 0xCC, 0xF8, 0xC4, 0xCC, 0xDE, 0xCC, 0xCC, 0xC6, 0x00, 0x00, 0x00}},
      {0xA9, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00}},
      {0xEC, {0x00, 0x00, 0x00, 0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {0xEF, {0x00, 0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
      {0xF0, {0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00}},
      {0xFC, {0x00, 0xD8, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  static const std::map<int, std::vector<std::uint8_t>> none;
  return height == 8 ? eight : height == 14 ? fourteen : none;
}

bool MayBeBlank(int code) { return code == 0 || code == 0x20 || code == 0xFF; }

// Whether a font's glyph can stand for each code: it has one, it is not
// blank for a visible character, and no other code has the same picture (a
// reduced set draws double box lines as single ones; a damaged one holds a
// copy of another glyph). A copy of a glyph that is drawn here does not
// count against the original.
std::vector<bool> GoodCodes(const Font& font) {
  const auto& drawn = Drawn(font.height);
  std::vector<std::size_t> glyph(256, kNone);
  for (int code = 1; code < 256; ++code) glyph[static_cast<std::size_t>(code)] = Find(font, code);
  std::vector<bool> good(256, false);
  for (int a = 1; a < 256; ++a) {
    const std::size_t ga = glyph[static_cast<std::size_t>(a)];
    if (ga == kNone) continue;
    const auto& picture = font.glyphs[ga];
    if (Blank(picture)) {
      good[static_cast<std::size_t>(a)] = MayBeBlank(a);
      continue;
    }
    bool unique = true;
    for (int b = 1; b < 256 && unique; ++b) {
      const std::size_t gb = glyph[static_cast<std::size_t>(b)];
      if (b == a || gb == kNone || drawn.count(b) != 0) continue;
      if (gb == ga || font.glyphs[gb] == picture) unique = false;
    }
    good[static_cast<std::size_t>(a)] = unique;
  }
  return good;
}

struct Source {
  std::string path;
  Font font;
  std::vector<bool> good;
};

// Fonts of the same size from the full sets of the same collection, next to
// the main one ("Uni2-VGA14.psf.gz" -> "FullGreek-VGA14.psf.gz").
std::vector<Source> Supplements(const std::string& path, int height) {
  std::vector<Source> out;
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dash = path.find('-', nameAt);
  if (dash == std::string::npos) return out;
  for (const char* family : {"FullGreek", "FullCyrSlav"}) {
    Source s;
    s.path = path.substr(0, nameAt) + family + path.substr(dash);
    if (s.path == path || access(s.path.c_str(), R_OK) != 0) continue;
    std::string error;
    if (!LoadFont(s.path, height, s.font, error) || !s.font.hasUnicode) continue;
    s.good = GoodCodes(s.font);
    out.push_back(std::move(s));
  }
  return out;
}

// The glyph rows for every code page 437 code: the main font's glyph where
// it is good, else one drawn here, else a supplement's, else whatever the
// main font has (blank when nothing); warnings name the codes left wrong.
std::vector<std::vector<std::uint8_t>> Cp437Glyphs(const Font& font, const std::string& path,
                                                   std::vector<std::string>& used) {
  std::vector<std::vector<std::uint8_t>> out(256, std::vector<std::uint8_t>(static_cast<std::size_t>(font.height), 0));
  if (!font.hasUnicode) {
    std::fprintf(stderr, "quintgr-fontgen: warning: %s has no Unicode table; taking glyphs in code order\n",
                 path.c_str());
  }
  const std::vector<bool> good = font.hasUnicode ? GoodCodes(font) : std::vector<bool>(256, true);
  const std::vector<Source> supplements = font.hasUnicode ? Supplements(path, font.height) : std::vector<Source>{};
  const auto& drawn = Drawn(font.height);
  std::string missing;
  std::string doubtful;
  // Glyphs narrower than 8 pixels sit in the high bits already; wider ones were rejected.
  for (int code = 1; code < 256; ++code) {
    const auto index = static_cast<std::size_t>(code);
    const std::size_t glyph = Find(font, code);
    const auto own = drawn.find(code);
    if (glyph != kNone && good[index]) {
      out[index] = font.glyphs[glyph];
      continue;
    }
    if (own != drawn.end()) {
      out[index] = own->second;
      continue;
    }
    bool found = false;
    for (const Source& s : supplements) {
      const std::size_t g = Find(s.font, code);
      if (g == kNone || !s.good[index]) continue;
      out[index] = s.font.glyphs[g];
      if (std::find(used.begin(), used.end(), s.path) == used.end()) used.push_back(s.path);
      found = true;
      break;
    }
    if (found) continue;
    char item[32];
    std::snprintf(item, sizeof item, " %d (U+%04X)", code, static_cast<unsigned>(platform::kCp437[index]));
    if (glyph == kNone) {
      missing += item;
    } else {
      // The 8x8 sets draw a few Greek letters as look-alikes of other
      // characters (alpha as sharp s); that is expected, not worth a warning.
      const bool greekLookAlike = font.height == 8 && code >= 224 && code <= 239;
      if (!greekLookAlike) doubtful += item;
      out[index] = font.glyphs[glyph];
    }
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "quintgr-fontgen: warning: %s has no glyph for codes%s; they are blank\n",
                 path.c_str(), missing.c_str());
  }
  if (!doubtful.empty()) {
    std::fprintf(stderr, "quintgr-fontgen: warning: %s draws codes%s like other codes or blank\n", path.c_str(),
                 doubtful.c_str());
  }
  return out;
}

void WriteTable(std::ofstream& out, const char* name, int height,
                const std::vector<std::vector<std::uint8_t>>& glyphs) {
  out << "const std::uint8_t " << name << "[256][" << height << "] = {\n";
  char hex[8];
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (int row = 0; row < height; ++row) {
      std::snprintf(hex, sizeof hex, "0x%02X", glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)]);
      out << (row == 0 ? "" : ", ") << hex;
    }
    out << "},  // " << code << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quintgr-fontgen FONT8.psf.gz FONT14.psf.gz OUT.cpp\n");
    return 2;
  }
  Font font8;
  Font font14;
  std::string error;
  if (!LoadFont(argv[1], 8, font8, error) || !LoadFont(argv[2], 14, font14, error)) {
    std::fprintf(stderr, "quintgr-fontgen: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> used{argv[1], argv[2]};
  const auto glyphs8 = Cp437Glyphs(font8, argv[1], used);
  const auto glyphs14 = Cp437Glyphs(font14, argv[2], used);

  const std::string outPath = argv[3];
  const std::string tmpPath = outPath + ".tmp";
  {
    std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
    if (!out) {
      std::fprintf(stderr, "quintgr-fontgen: cannot write %s: %s\n", tmpPath.c_str(), std::strerror(errno));
      return 1;
    }
    out << "// Generated by quintgr-fontgen. Do not edit. Glyphs from:\n";
    for (const std::string& source : used) out << "//   " << source << "\n";
    out << "#include \"platform/font.h\"\n\nnamespace platform {\n\n";
    WriteTable(out, "kFont8x8", 8, glyphs8);
    WriteTable(out, "kFont8x14", 14, glyphs14);
    out << "}  // namespace platform\n";
    out.close();
    if (!out) {
      std::fprintf(stderr, "quintgr-fontgen: cannot write %s\n", tmpPath.c_str());
      std::remove(tmpPath.c_str());
      return 1;
    }
  }
  if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "quintgr-fontgen: cannot write %s: %s\n", outPath.c_str(), std::strerror(errno));
    std::remove(tmpPath.c_str());
    return 1;
  }
  return 0;
}
