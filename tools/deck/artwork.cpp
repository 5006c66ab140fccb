// SPDX-License-Identifier: MIT
// The default deck, drawn by hand in pixel art. Every card is a white face
// with a grey edge and rounded corners; value 0 (which the board shows as its
// blue) lies only outside those corners. The index (rank over a small suit
// sign) stands in the top-left corner and, turned, in the bottom-right. Pips
// follow the layout of real cards, those of the lower half turned; the ace has
// one large pip; jack, queen and king show a figure above their letter, which
// stands in a frame between two suit signs.
//
// Hearts and diamonds are red, clubs and spades dark grey: black would have
// to be value 0 and would show blue on the board.
#include "artwork.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace deck {

namespace {

constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kBrown = 6;
constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kDark = 8;
constexpr std::uint8_t kLightBlue = 9;
constexpr std::uint8_t kLightRed = 12;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kEdge = kGrey;

constexpr int kClubs = 1, kDiamonds = 2, kHearts = 3, kSpades = 4;
constexpr int kJack = 11, kQueen = 12, kKing = 13, kAce = 14;

std::uint8_t SuitColour(int suit) { return suit == kDiamonds || suit == kHearts ? kRed : kDark; }

// A small bitmap of at most 9 rows: '#' is set, anything else is left alone.
struct Bitmap {
  std::array<std::string_view, 9> rows{};
  int height = 0;
  Bitmap(std::initializer_list<std::string_view> list) {
    for (std::string_view row : list) rows[static_cast<std::size_t>(height++)] = row;
  }
};

class Canvas {
 public:
  Canvas() {
    image_.width = kCardWidth;
    image_.height = kCardHeight;
    image_.pixels.assign(static_cast<std::size_t>(kCardWidth * kCardHeight), kWhite);
  }

  void Set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= kCardWidth || y >= kCardHeight) return;
    image_.pixels[static_cast<std::size_t>(y * kCardWidth + x)] = colour;
  }
  std::uint8_t Get(int x, int y) const { return image_.At(x, y); }

  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(x, y, colour);
  }
  void Frame(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int x = x1; x <= x2; ++x) Set(x, y1, colour), Set(x, y2, colour);
    for (int y = y1; y <= y2; ++y) Set(x1, y, colour), Set(x2, y, colour);
  }

  // Draws a bitmap with its top-left at (x, y); turned by half a circle,
  // it covers the same box upside down.
  void Stamp(const Bitmap& bits, int x, int y, std::uint8_t colour, bool turned = false, int scale = 1) {
    const int h = bits.height;
    for (int row = 0; row < h; ++row) {
      const std::string_view line = bits.rows[static_cast<std::size_t>(row)];
      const int w = static_cast<int>(line.size());
      for (int col = 0; col < w; ++col) {
        if (line[static_cast<std::size_t>(col)] != '#') continue;
        const int px = turned ? w - 1 - col : col;
        const int py = turned ? h - 1 - row : row;
        Fill(x + px * scale, y + py * scale, x + px * scale + scale - 1, y + py * scale + scale - 1, colour);
      }
    }
  }

  // Draws a picture in several colours: each character names its colour
  // (see ArtColour); '.' is left alone.
  void Paint(std::initializer_list<std::string_view> rows, int x, int y, int suit);

  // Copies the box (x1, y1)-(x2, y2), turned by half a circle, onto the
  // opposite side of the card.
  void CopyTurned(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(kCardWidth - 1 - x, kCardHeight - 1 - y, Get(x, y));
  }

  platform::PixelImage Take() { return std::move(image_); }

 private:
  platform::PixelImage image_;
};

std::uint8_t ArtColour(char c, int suit) {
  switch (c) {
    case 'k': return kDark;
    case 'g': return kGrey;
    case 'w': return kWhite;
    case 'y': return kYellow;
    case 'r': return kRed;
    case 'R': return kLightRed;
    case 'b': return kLightBlue;
    case 'n': return kBrown;
    case 's': return SuitColour(suit);
    default: return kWhite;
  }
}

void Canvas::Paint(std::initializer_list<std::string_view> rows, int x, int y, int suit) {
  int row = 0;
  for (std::string_view line : rows) {
    for (std::size_t col = 0; col < line.size(); ++col) {
      if (line[col] != '.') Set(x + static_cast<int>(col), y + row, ArtColour(line[col], suit));
    }
    ++row;
  }
}

// --- Index glyphs: 5x7 ranks ("10" is 7 wide) and 7x7 suit signs ------------

Bitmap RankGlyph(int rank) {
  switch (rank) {
    case 2: return {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
    case 3: return {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."};
    case 4: return {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."};
    case 5: return {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."};
    case 6: return {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."};
    case 7: return {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."};
    case 8: return {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."};
    case 9: return {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."};
    case 10: return {".#..##.", "##.#..#", ".#.#..#", ".#.#..#", ".#.#..#", ".#.#..#", ".#..##."};
    case kJack: return {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."};
    case kQueen: return {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
    case kKing: return {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
    default: return {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"};
  }
}

Bitmap SmallSuit(int suit) {
  switch (suit) {
    case kClubs: return {"..#..", ".###.", "#.#.#", "#####", "..#..", ".###."};
    case kDiamonds: return {"..#..", ".###.", "#####", ".###.", "..#.."};
    case kHearts: return {"##.##", "#####", "#####", ".###.", "..#.."};
    case kSpades:
    default: return {"..#..", ".###.", "#####", "##.##", "..#..", ".###."};
  }
}

// The suit sign of the court cards' free corners, 7x7.
Bitmap CourtSuit(int suit) {
  switch (suit) {
    case kClubs: return {"..###..", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."};
    case kDiamonds: return {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."};
    case kHearts: return {".##.##.", "#######", "#######", ".#####.", "..###..", "...#...", "......."};
    default: return {"...#...", "..###..", ".#####.", "#######", "##.#.##", "...#...", "..###.."};
  }
}

// --- Pips: 9x9 for the number cards -------------------------------------------

constexpr int kPip = 9;

Bitmap Pip(int suit) {
  switch (suit) {
    case kClubs:
      return {"...###...", "..#####..", "..#####..", ".##.#.##.", "#########",
              "#########", ".##.#.##.", "....#....", "...###..."};
    case kDiamonds:
      return {"....#....", "...###...", "...###...", "..#####..", ".#######.",
              "..#####..", "...###...", "...###...", "....#...."};
    case kHearts:
      return {".##...##.", "####.####", "#########", "#########", ".#######.",
              "..#####..", "...###...", "...###...", "....#...."};
    default:
      return {"....#....", "...###...", "..#####..", ".#######.", "#########",
              "#########", ".##.#.##.", "....#....", "...###..."};
  }
}

// --- The ace's large pip, drawn from shapes and sampled 8x8 per pixel ------

bool InCircle(double u, double v, double cu, double cv, double r) {
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}
// Shapes over u, v in -1..1 (v downwards).
bool HeartShape(double u, double v) {
  constexpr double kLobeV = -0.5;
  if (InCircle(u, v, -0.5, kLobeV, 0.5) || InCircle(u, v, 0.5, kLobeV, 0.5)) return true;
  return v >= kLobeV && v <= 1.0 && std::fabs(u) <= (1.0 - v) / (1.0 - kLobeV) * 0.97;
}
bool StemShape(double u, double v, double top) {
  if (v < top || v > 1.0) return false;
  const double t = (v - top) / (1.0 - top);
  return std::fabs(u) <= 0.07 + 0.28 * t * t;
}
bool SuitShape(int suit, double u, double v) {
  switch (suit) {
    case kClubs:
      return InCircle(u, v, 0, -0.56, 0.4) || InCircle(u, v, -0.52, 0.1, 0.4) ||
             InCircle(u, v, 0.52, 0.1, 0.4) || InCircle(u, v, 0, -0.05, 0.28) || StemShape(u, v, 0.15);
    case kDiamonds: return std::fabs(u) / 0.75 + std::fabs(v) <= 1.0;
    case kHearts: return HeartShape(u, v);
    default: return (v <= 0.55 && HeartShape(u, 1.0 - (v + 1.0) / 1.55 * 2.0)) || StemShape(u, v, 0.3);
  }
}

void DrawShape(Canvas& c, int suit, int x, int y, int w, int h, std::uint8_t colour) {
  constexpr int kSamples = 8;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = (px + (sx + 0.5) / kSamples) / w * 2 - 1;
          const double v = (py + (sy + 0.5) / kSamples) / h * 2 - 1;
          hits += SuitShape(suit, u, v) ? 1 : 0;
        }
      }
      if (hits * 2 >= kSamples * kSamples) c.Set(x + px, y + py, colour);
    }
  }
}

// --- Card parts ---------------------------------------------------------------

// The white face, its grey edge and the rounded corners outside it.
void DrawFace(Canvas& c) {
  c.Frame(0, 0, kCardWidth - 1, kCardHeight - 1, kEdge);
  const int right = kCardWidth - 1;
  const int bottom = kCardHeight - 1;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
    c.Set(x, y, kOutside);
    c.Set(right - x, y, kOutside);
    c.Set(x, bottom - y, kOutside);
    c.Set(right - x, bottom - y, kOutside);
  }
  c.Set(1, 1, kEdge);
  c.Set(right - 1, 1, kEdge);
  c.Set(1, bottom - 1, kEdge);
  c.Set(right - 1, bottom - 1, kEdge);
}

// Rank over suit sign in the column x 2..8, y 3..16, and the same turned in
// the bottom-right corner.
void DrawIndex(Canvas& c, int rank, int suit) {
  const std::uint8_t colour = SuitColour(suit);
  c.Stamp(RankGlyph(rank), rank == 10 ? 2 : 3, 3, colour);
  c.Stamp(SmallSuit(suit), 3, 11, colour);
  c.CopyTurned(2, 3, 8, 16);
}

// Pip columns and rows of the number cards (top-left corners of 9x9 pips).
constexpr int kLeft = 10, kCentre = 20, kRight = 31;
constexpr int kMiddleRow = (kCardHeight - kPip) / 2;  // 23: centred on row 27

struct PipAt {
  int x, y;
};

// A pip in the upper half and its partner turned in the lower half.
void PipPair(Canvas& c, int suit, PipAt at) {
  c.Stamp(Pip(suit), at.x, at.y, SuitColour(suit));
  c.Stamp(Pip(suit), kCardWidth - kPip - at.x, kCardHeight - kPip - at.y, SuitColour(suit), true);
}
void PipAlone(Canvas& c, int suit, PipAt at) { c.Stamp(Pip(suit), at.x, at.y, SuitColour(suit)); }

void DrawPips(Canvas& c, int rank, int suit) {
  constexpr int kTop = 5, kUpper = 17;  // rows of four: 5, 17, (29, 41)
  // Up to the 8 the side columns stand one pixel further in, clear of the index.
  constexpr int kInLeft = kLeft + 1, kInRight = kRight - 1;
  switch (rank) {
    case 2: PipPair(c, suit, {kCentre, kTop}); break;
    case 3:
      PipPair(c, suit, {kCentre, kTop});
      PipAlone(c, suit, {kCentre, kMiddleRow});
      break;
    case 4:
    case 5:
      PipPair(c, suit, {kInLeft, kTop});
      PipPair(c, suit, {kInRight, kTop});
      if (rank == 5) PipAlone(c, suit, {kCentre, kMiddleRow});
      break;
    case 6:
    case 7:
    case 8:
      PipPair(c, suit, {kInLeft, kTop});
      PipPair(c, suit, {kInRight, kTop});
      PipAlone(c, suit, {kInLeft, kMiddleRow});
      PipAlone(c, suit, {kInRight, kMiddleRow});
      if (rank == 7) PipAlone(c, suit, {kCentre, 14});
      if (rank == 8) PipPair(c, suit, {kCentre, 14});
      break;
    default:  // 9 and 10
      PipPair(c, suit, {kLeft, kTop});
      PipPair(c, suit, {kRight, kTop});
      PipPair(c, suit, {kLeft, kUpper});
      PipPair(c, suit, {kRight, kUpper});
      if (rank == 9) PipAlone(c, suit, {kCentre, kMiddleRow});
      if (rank == 10) PipPair(c, suit, {kCentre, 11});
      break;
  }
}

void DrawAce(Canvas& c, int suit) {
  constexpr int kW = 23, kH = 25;
  DrawShape(c, suit, (kCardWidth - kW) / 2, (kCardHeight - kH) / 2, kW, kH, SuitColour(suit));
}

// The figures of the court cards, 22 pixels wide: k dark, g grey, w white,
// y yellow, r red, R light red, b light blue, n brown, s the suit's colour.
void DrawFigure(Canvas& c, int rank, int suit) {
  constexpr int kX = 14, kY = 3;
  switch (rank) {
    case kKing:
      c.Paint({"...y......yy......y...",
               "...yy....yyyy....yy...",
               "...yyy..yyyyyy..yyy...",
               "...yyyyyyyyyyyyyyyy...",
               "...yyryyyyrryyyyyryy..",
               "...yyyyyyyyyyyyyyyy...",
               "....kkkkkkkkkkkkkk....",
               "....kk..........kk....",
               "....k...kk..kk...k....",
               "....k............k....",
               "....k.....kk.....k....",
               "....kg..........gk....",
               "....kgg..rrrr..ggk....",
               ".....ggggggggggggg....",
               "......gggggggggg......",
               "....rr..gggggg..rr....",
               "..rrrrrwwggggwwrrrrr..",
               ".rrrrrwkwwwwwwkwrrrrr.",
               "rrrrrrwwwwkwwwwwrrrrrr",
               "rrrrrrrrryyyyrrrrrrrrr",
               "rrrrrrrrryrryrrrrrrrrr",
               "rrrrrrrrryyyyrrrrrrrrr",
               "rrrrrrrrrrrrrrrrrrrrrr",
               "yyyyyyyyyyyyyyyyyyyyyy"},
              kX, kY, suit);
      break;
    case kQueen:
      c.Paint({"......................",
               "........y.yy.y........",
               "........yyyyyy........",
               "........yryyry........",
               "......nnnnnnnnnn......",
               ".....nnkkkkkkkknn.....",
               ".....nk........kn.....",
               ".....nk.kk..kk.kn.....",
               "....nnk........knn....",
               "....nnk...kk...knn....",
               "....nnk........knn....",
               "....nnnk..rr..knnn....",
               "....nnnnkkkkkknnnn....",
               "....nnnnn....nnnnn....",
               "....nnnnnyyyynnnnn....",
               "......bb.yrry.bb......",
               "..bbbbbbbbyybbbbbbbb..",
               ".bbbbbbbbbbbbbbbbbbbb.",
               "bbbbbbbrrrrrrrrbbbbbbb",
               "bbbbbbbbrRRRRrbbbbbbbb",
               "bbbbbbbbbrRRrbbbbbbbbb",
               "bbbbbbbbbbrrbbbbbbbbbb",
               "bbbbbbbbbbbbbbbbbbbbbb",
               "rrrrrrrrrrrrrrrrrrrrrr"},
              kX, kY, suit);
      break;
    default:  // jack
      c.Paint({".....................R",
               "....................RR",
               "......bbbbbbbbbb..RR..",
               ".....bbbbbbbbbbbbRR...",
               "....bbbbbbbbbbbbbb....",
               "...yyyyyyyyyyyyyyyy...",
               "....nnkkkkkkkkkknn....",
               "....nk..........kn....",
               "....nk..kk..kk..kn....",
               "....nk..........kn....",
               ".....k....kk....k.....",
               ".....k..........k.....",
               ".....k...rrrr...k.....",
               "......k........k......",
               ".......kkkkkkkk.......",
               "........k....k........",
               "..rrrrrrryyyyrrrrrrr..",
               ".rrrrrrrrryyrrrrrrrrr.",
               "rrrrrrrrrrrrrrrrrrrrrr",
               "rrrrrrrrrryyrrrrrrrrrr",
               "rrrrrrrrrrrrrrrrrrrrrr",
               "rrrrrrrrrryyrrrrrrrrrr",
               "rrrrrrrrrrrrrrrrrrrrrr",
               "yyyyyyyyyyyyyyyyyyyyyy"},
              kX, kY, suit);
      break;
  }
}

// The letter of a court card, twice the index size, in a frame; a suit sign
// in each of the two corners that the index leaves free.
void DrawFramedLetter(Canvas& c, int rank, int suit) {
  const std::uint8_t colour = SuitColour(suit);
  constexpr int kTop = 30, kBottom = 51;
  c.Frame(17, kTop, 32, kBottom, colour);
  c.Stamp(RankGlyph(rank), 20, kTop + 4, colour, false, 2);
  c.Stamp(CourtSuit(suit), kCardWidth - 10, 3, colour);
  c.Stamp(CourtSuit(suit), 3, kCardHeight - 10, colour, true);
}

void DrawCard(Canvas& c, int rank, int suit) {
  DrawFace(c);
  if (rank >= kJack && rank <= kKing) {
    DrawFigure(c, rank, suit);
    DrawFramedLetter(c, rank, suit);
    // The index is drawn last: the turned corner lies over the frame.
  } else if (rank == kAce) {
    DrawAce(c, suit);
  } else {
    DrawPips(c, rank, suit);
  }
  DrawIndex(c, rank, suit);
}

// The back: a red lattice inside a white margin.
void DrawBack(Canvas& c) {
  DrawFace(c);
  constexpr int kInset = 3;
  const int right = kCardWidth - 1 - kInset;
  const int bottom = kCardHeight - 1 - kInset;
  for (int y = kInset; y <= bottom; ++y) {
    for (int x = kInset; x <= right; ++x) {
      const bool line = (x + y) % 4 == 0 || (x - y + 400) % 4 == 0;
      c.Set(x, y, line ? kLightRed : kRed);
    }
  }
  c.Frame(kInset, kInset, right, bottom, kRed);
  c.Frame(kInset + 2, kInset + 2, right - 2, bottom - 2, kWhite);
}

}  // namespace

platform::PixelImage DrawPicture(int record) {
  Canvas c;
  if (record >= 1 && record <= 52) {
    const int suit = (record - 1) / 13 + 1;
    const int rank = (record - 1) % 13 + 2;
    DrawCard(c, rank, suit);
  } else if (record == kBackRecord) {
    DrawBack(c);
  } else {
    DrawFace(c);
  }
  return c.Take();
}

std::vector<std::uint8_t> MakeDefaultDeck() {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kDeckBytes);
  for (int record = 1; record <= kPictureCount; ++record) {
    const std::vector<std::uint8_t> one = platform::EncodePicture(DrawPicture(record));
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

}  // namespace deck
