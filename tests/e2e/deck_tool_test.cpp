// SPDX-License-Identifier: MIT
// The deck tool and the default deck, run as a user runs them: make, export,
// import and check with their files, errors and exit codes; and the real
// game with the built deck, and with card files it must refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "backends/headless/png_io.h"
#include "e2e.h"
#include "platform/picture.h"
#include "platform/render.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecord = 1546;
constexpr int kDeck = 54 * kRecord;
constexpr int kSheetW = 734, kSheetH = 311;

e2e::RunResult Tool(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), e2e::DeckToolPath());
  return e2e::RunCommand(dir, args);
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> DefaultDeck() { return Bytes(e2e::ReadFile(e2e::DefaultDeckPath())); }

platform::PixelImage Picture(const std::vector<std::uint8_t>& deck, int record) {
  platform::PixelImage p;
  EXPECT_TRUE(platform::DecodePicture(std::span(deck).subspan(static_cast<std::size_t>(record - 1) * kRecord, kRecord), p));
  return p;
}

// A deck of 54 pictures made by f(record, x, y).
template <typename F>
std::vector<std::uint8_t> MakeDeck(F f) {
  std::vector<std::uint8_t> deck;
  for (int record = 1; record <= 54; ++record) {
    platform::PixelImage p{50, 55, std::vector<std::uint8_t>(50 * 55)};
    for (int y = 0; y < 55; ++y)
      for (int x = 0; x < 50; ++x) p.pixels[static_cast<std::size_t>(y * 50 + x)] = f(record, x, y);
    const std::vector<std::uint8_t> r = platform::EncodePicture(p);
    deck.insert(deck.end(), r.begin(), r.end());
  }
  return deck;
}

// Writes an 8-bit RGB PNG, so that a test can put any colour on a sheet.
void WriteRgbPng(const std::string& path, int w, int h, const std::vector<platform::Rgb>& pixels) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const platform::Rgb c = pixels[static_cast<std::size_t>(y * w + x)];
      raw.insert(raw.end(), {c.r, c.g, c.b});
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  packed.resize(packedSize);
  std::string png = "\x89PNG\r\n\x1a\n";
  auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& data) {
    auto be32 = [&png](std::uint32_t v) {
      for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((v >> s) & 0xFF);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    std::string body = type;
    body.append(data.begin(), data.end());
    png += body;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  auto be = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                     static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  std::vector<std::uint8_t> header = be(static_cast<std::uint32_t>(w));
  for (std::uint8_t b : be(static_cast<std::uint32_t>(h))) header.push_back(b);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", {});
  e2e::WriteFile(path, png);
}

platform::RgbImage ReadPng(const std::string& path) {
  platform::RgbImage image;
  std::string error;
  EXPECT_TRUE(platform::ReadRgbPng(path, image, error)) << error;
  return image;
}

bool SameRgb(platform::Rgb a, platform::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
constexpr platform::Rgb kBlue{0x00, 0x00, 0xAA};

// --- make and check -------------------------------------------------------------

TEST(DeckTool, MakeWritesTheDefaultDeckThatTheBuildPutsBesideTheGame) {
  const std::string dir = e2e::MakeTempDir("deck-make");
  const e2e::RunResult made = Tool(dir, {"make", "my.tpg"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  const std::vector<std::uint8_t> deck = Bytes(e2e::ReadFile(dir + "/my.tpg"));
  EXPECT_EQ(deck.size(), static_cast<std::size_t>(kDeck));
  EXPECT_EQ(deck, DefaultDeck());

  const e2e::RunResult check = Tool(dir, {"check", "my.tpg"});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.out, "my.tpg: a usable deck, 54 pictures of 50x55\n");

  // make replaces what stood there.
  e2e::WriteFile(dir + "/old.tpg", "old");
  EXPECT_EQ(Tool(dir, {"make", "old.tpg"}).exitCode, 0);
  EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/old.tpg")), deck);
  EXPECT_EQ(Tool(dir, {"make", "no-such-folder/x.tpg"}).exitCode, 1);
}

// Every record is its own card: the index of the same rank is the same in
// all four suits, the suit sign the same in all 13 ranks, hearts and
// diamonds are red, clubs and spades are not; value 0 (the board's blue) lies
// only in the rounded corners outside the card.
TEST(DeckTool, DefaultDeckHoldsTheCardsInTheGamesOrder) {
  const std::vector<std::uint8_t> deck = DefaultDeck();
  ASSERT_EQ(deck.size(), static_cast<std::size_t>(kDeck));
  auto mask = [](const platform::PixelImage& p, int x1, int y1, int x2, int y2) {
    std::string m;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) m += p.At(x, y) == 15 ? '.' : '#';
    return m;
  };
  std::set<std::string> distinct;  // each picture's pixels
  std::set<std::string> rankMarks, suitMarks;
  for (int record = 1; record <= 54; ++record) {
    const platform::PixelImage p = Picture(deck, record);
    ASSERT_EQ(p.width, 50);
    ASSERT_EQ(p.height, 55);
    distinct.insert(std::string(p.pixels.begin(), p.pixels.end()));
    for (int y = 0; y < 55; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int dx = std::min(x, 49 - x), dy = std::min(y, 54 - y);
        EXPECT_EQ(p.At(x, y) == 0, dx + dy <= 1) << "record " << record << " at " << x << "," << y;
      }
    }
    if (record > 52) continue;
    const int suit = (record - 1) / 13 + 1, rank = (record - 1) % 13 + 2;
    const std::string rankMark = mask(p, 2, 3, 8, 9), suitMark = mask(p, 2, 11, 8, 16);
    EXPECT_EQ(rankMark, mask(Picture(deck, rank - 1), 2, 3, 8, 9)) << "record " << record;
    EXPECT_EQ(suitMark, mask(Picture(deck, (suit - 1) * 13 + 1), 2, 11, 8, 16)) << "record " << record;
    rankMarks.insert(rankMark);
    suitMarks.insert(suitMark);
    const bool red = suit == 2 || suit == 3;
    EXPECT_EQ(p.At(5, 13), red ? 4 : 8) << "record " << record;
  }
  EXPECT_EQ(distinct.size(), 54u);
  EXPECT_EQ(rankMarks.size(), 13u);
  EXPECT_EQ(suitMarks.size(), 4u);
}

TEST(DeckTool, CheckTellsWhatIsWrong) {
  const std::string dir = e2e::MakeTempDir("deck-check");
  std::vector<std::uint8_t> deck = DefaultDeck();
  e2e::WriteFile(dir + "/short.tpg", Text({deck.begin(), deck.begin() + 1200}));
  e2e::WriteFile(dir + "/empty.tpg", "");
  std::vector<std::uint8_t> bad = deck;
  bad[6 * kRecord] = 63;
  bad[9 * kRecord + 2] = 0;
  bad[9 * kRecord + 3] = 1;
  e2e::WriteFile(dir + "/bad.tpg", Text(bad));
  e2e::WriteFile(dir + "/long.tpg", Text(deck) + "0123456789");
  fs::create_directory(dir + "/folder.tpg");

  struct Case {
    std::string file;
    int exitCode;
    std::string out, err;
  };
  const Case cases[] = {
      {"short.tpg", 1, "short.tpg: not a usable deck:\n  it holds 1200 bytes, 83484 needed (54 records of 1546)\n", ""},
      {"empty.tpg", 1, "empty.tpg: not a usable deck:\n  it holds 0 bytes, 83484 needed (54 records of 1546)\n", ""},
      {"bad.tpg", 1,
       "bad.tpg: not a usable deck:\n"
       "  record 7 has the header 63, 54 (a 64x55 picture), 49, 54 needed (50x55)\n"
       "  record 10 has the header 49, 256 (a 50x257 picture), 49, 54 needed (50x55)\n",
       ""},
      {"long.tpg", 0, "long.tpg: a usable deck, 54 pictures of 50x55\n  the 10 bytes after the 54th record are ignored\n",
       ""},
      {"folder.tpg", 1, "", "quintgr-deck: folder.tpg: cannot be read: it is a directory\n"},
      {"gone.tpg", 1, "", "quintgr-deck: gone.tpg: cannot be read: no such file or directory\n"},
  };
  for (const Case& c : cases) {
    const e2e::RunResult r = Tool(dir, {"check", c.file});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.file;
    EXPECT_EQ(r.out, c.out) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

// --- export and import ------------------------------------------------------------

TEST(DeckTool, ExportDrawsTheSheetAndImportGivesBackTheSameBytes) {
  const std::string dir = e2e::MakeTempDir("deck-sheet");
  fs::copy_file(e2e::DefaultDeckPath(), dir + "/cards.tpg");
  const e2e::RunResult exported = Tool(dir, {"export", "cards.tpg", "sheet.png"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.err, "");

  const platform::RgbImage sheet = ReadPng(dir + "/sheet.png");
  ASSERT_EQ(sheet.width, kSheetW);
  ASSERT_EQ(sheet.height, kSheetH);
  const std::vector<std::uint8_t> deck = DefaultDeck();
  // Records 1..52 in four rows of 13, 53 and 54 in the fifth, 56 pixels apart
  // across and 61 down; value 0 as the board's blue.
  for (int record = 1; record <= 54; ++record) {
    const int row = record <= 52 ? (record - 1) / 13 : 4;
    const int column = record <= 52 ? (record - 1) % 13 : record - 53;
    const platform::PixelImage p = Picture(deck, record);
    for (int y = 0; y < 55; ++y) {
      for (int x = 0; x < 50; ++x) {
        const int value = p.At(x, y);
        const platform::Rgb want = value == 0 ? kBlue : platform::kEgaPalette[static_cast<std::size_t>(value)];
        const platform::Rgb got =
            sheet.pixels[static_cast<std::size_t>((6 + row * 61 + y) * kSheetW + 6 + column * 56 + x)];
        ASSERT_TRUE(SameRgb(got, want)) << "record " << record << " at " << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(SameRgb(sheet.pixels[0], kBlue));
  EXPECT_TRUE(SameRgb(sheet.pixels.back(), kBlue));

  ASSERT_EQ(Tool(dir, {"import", "sheet.png", "again.tpg"}).exitCode, 0);
  EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/again.tpg")), deck);

  // Any deck whose pictures keep off colour 1, which the sheet shows as 0.
  std::mt19937 random(7);
  const std::vector<std::uint8_t> noisy = MakeDeck([&](int, int, int) {
    const auto v = static_cast<std::uint8_t>(random() % 15);
    return static_cast<std::uint8_t>(v == 0 ? 0 : v + 1);
  });
  e2e::WriteFile(dir + "/noisy.tpg", Text(noisy));
  ASSERT_EQ(Tool(dir, {"export", "noisy.tpg", "noisy.png"}).exitCode, 0);
  ASSERT_EQ(Tool(dir, {"import", "noisy.png", "noisy2.tpg"}).exitCode, 0);
  EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/noisy2.tpg")), noisy);
}

// What the sheet cannot carry is named when exporting; the sheet is still
// written, and import gives the deck as the board shows it.
TEST(DeckTool, ExportNotesWhatTheSheetCannotShow) {
  const std::string dir = e2e::MakeTempDir("deck-loss");
  std::vector<std::uint8_t> deck = MakeDeck([](int record, int x, int y) {
    return static_cast<std::uint8_t>(record == 5 && x == 10 && y == 10 ? 1 : 15);
  });
  const std::vector<std::uint8_t> shown = MakeDeck([](int record, int x, int y) {
    return static_cast<std::uint8_t>(record == 5 && x == 10 && y == 10 ? 0 : 15);
  });
  deck[2 * kRecord + kRecord - 1] = 0x55;  // record 3's reserved bytes
  e2e::WriteFile(dir + "/odd.tpg", Text(deck) + "tail");
  const e2e::RunResult r = Tool(dir, {"export", "odd.tpg", "odd.png"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "quintgr-deck: note: the 4 bytes after the 54th record are not on the sheet\n"
            "quintgr-deck: note: record 3: the reserved bytes are not 0; import writes 0\n"
            "quintgr-deck: note: record 5: colour 1 (blue) shows on the sheet like value 0, the board's blue; "
            "import reads it as 0\n");
  ASSERT_EQ(Tool(dir, {"import", "odd.png", "odd2.tpg"}).exitCode, 0);
  EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/odd2.tpg")), shown);
}

TEST(DeckTool, ImportMatchesTheSixteenColoursExactly) {
  const std::string dir = e2e::MakeTempDir("deck-import");
  fs::copy_file(e2e::DefaultDeckPath(), dir + "/cards.tpg");
  ASSERT_EQ(Tool(dir, {"export", "cards.tpg", "sheet.png"}).exitCode, 0);
  const platform::RgbImage sheet = ReadPng(dir + "/sheet.png");
  auto at = [](int x, int y) { return static_cast<std::size_t>(y * kSheetW + x); };

  // Black is value 0 as well, and what lies between the cards is not read.
  std::vector<platform::Rgb> edited = sheet.pixels;
  edited[at(6, 6)] = {0, 0, 0};
  edited[at(3, 3)] = {1, 2, 3};
  WriteRgbPng(dir + "/edited.png", kSheetW, kSheetH, edited);
  ASSERT_EQ(Tool(dir, {"import", "edited.png", "edited.tpg"}).exitCode, 0);
  EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/edited.tpg")), DefaultDeck());

  // One pixel of another colour, in picture 20 (row 2, column 7), its pixel (10, 20).
  std::vector<platform::Rgb> foreign = sheet.pixels;
  foreign[at(6 + 6 * 56 + 10, 6 + 61 + 20)] = {0x12, 0x34, 0x56};
  WriteRgbPng(dir + "/foreign.png", kSheetW, kSheetH, foreign);
  WriteRgbPng(dir + "/small.png", 100, 80, std::vector<platform::Rgb>(100 * 80, kBlue));
  e2e::WriteFile(dir + "/text.png", "not a picture");
  e2e::WriteFile(dir + "/kept.tpg", "kept");

  struct Case {
    std::string sheet, message;
  };
  const Case cases[] = {
      {"foreign.png",
       "quintgr-deck: foreign.png: pixel (352, 87) has the colour #123456, which is none of the 16 EGA colours "
       "(picture 20, row 2 column 7, its pixel (10, 20))\n"},
      {"small.png", "quintgr-deck: small.png: the sheet is 100x80 pixels, a card sheet is 734x311\n"},
      {"text.png", "quintgr-deck: text.png: not a PNG file\n"},
      {"gone.png", "quintgr-deck: cannot open gone.png: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const e2e::RunResult r = Tool(dir, {"import", c.sheet, "kept.tpg"});
    EXPECT_EQ(r.exitCode, 1) << c.sheet;
    EXPECT_EQ(r.err, c.message) << c.sheet;
    EXPECT_EQ(e2e::ReadFile(dir + "/kept.tpg"), "kept") << c.sheet;
  }
}

TEST(DeckTool, ExportRefusesWhatIsNoUsableDeckAndNeverOverwritesIt) {
  const std::string dir = e2e::MakeTempDir("deck-export-bad");
  e2e::WriteFile(dir + "/short.tpg", "short");
  fs::copy_file(e2e::DefaultDeckPath(), dir + "/cards.tpg");

  e2e::RunResult r = Tool(dir, {"export", "short.tpg", "sheet.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quintgr-deck: short.tpg: not a usable deck:\n  it holds 5 bytes, 83484 needed (54 records of 1546)\n");
  EXPECT_FALSE(e2e::FileExists(dir + "/sheet.png"));

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "cards.tpg", "cards.tpg"}, {"export", "cards.tpg", "./cards.tpg"},
        {"import", "cards.tpg", "cards.tpg"}}) {
    r = Tool(dir, args);
    EXPECT_EQ(r.exitCode, 2) << args[2];
    EXPECT_EQ(Bytes(e2e::ReadFile(dir + "/cards.tpg")), DefaultDeck());
  }
  r = Tool(dir, {"export", "cards.tpg", "no-such-folder/sheet.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quintgr-deck: no-such-folder/sheet.png: cannot be written: no such file or directory\n");
  fs::create_directory(dir + "/folder.png");
  r = Tool(dir, {"export", "cards.tpg", "folder.png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quintgr-deck: folder.png: cannot be written: it is a directory\n");
}

// No content of a card file makes the tool fail otherwise than with a message.
TEST(DeckTool, AnyFileContentIsReportedNotCrashedOn) {
  const std::string dir = e2e::MakeTempDir("deck-any");
  std::mt19937 random(11);
  for (std::size_t size : {std::size_t{3}, std::size_t{kRecord}, std::size_t{kDeck - 1}, std::size_t{kDeck},
                           std::size_t{kDeck + 999}}) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    e2e::WriteFile(dir + "/any.tpg", bytes);
    for (const char* command : {"check", "export"}) {
      const e2e::RunResult r = command == std::string("check") ? Tool(dir, {"check", "any.tpg"})
                                                               : Tool(dir, {"export", "any.tpg", "any.png"});
      EXPECT_EQ(r.exitCode, 1) << command << " " << size << "\n" << r.err;
    }
  }
}

// --- usage ------------------------------------------------------------------------

TEST(DeckTool, HelpAndBadUsage) {
  const std::string dir = e2e::MakeTempDir("deck-usage");
  e2e::RunResult r = Tool(dir, {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("Usage: quintgr-deck COMMAND", 0), 0u) << r.out;
  for (const char* command : {"make", "export", "import", "check"}) {
    r = Tool(dir, {command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("Usage: quintgr-deck ") + command + " ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const std::vector<std::vector<std::string>> bad = {
      {}, {"frob"}, {"make"}, {"make", "a", "b"}, {"export", "a"}, {"import", "a", "b", "c"},
      {"check", "--force", "a"}, {"check", ""},
  };
  for (const auto& args : bad) {
    r = Tool(dir, args);
    const std::string what = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(r.exitCode, 2) << what;
    EXPECT_EQ(r.err.rfind("quintgr-deck: ", 0), 0u) << what << "\n" << r.err;
    EXPECT_NE(r.err.find("\nUsage: quintgr-deck "), std::string::npos) << what;
    EXPECT_EQ(r.out, "") << what;
  }
}

// --- the game with its card file ----------------------------------------------------

// The first card of the game stands between the grids, exactly as one record
// of the built deck, its value 0 in the board's blue.
TEST(DeckTool, TheGameShowsTheDefaultDecksPictures) {
  const std::string dir = e2e::MakeGameDirWithPoints("deck-game");
  const e2e::RunResult r =
      e2e::RunGame(dir, {"--no-mouse", "--clock=1990-06-05T12:00:00"}, "type Ann\nkey Enter\ntype Bob\nkey Enter\nwait 1\nshot board\n");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  const platform::RgbImage board = ReadPng(dir + "/board.png");
  ASSERT_EQ(board.width, 640);
  const std::vector<std::uint8_t> deck = DefaultDeck();
  int matches = 0;
  for (int record = 1; record <= 52; ++record) {
    const platform::PixelImage p = Picture(deck, record);
    bool same = true;
    for (int y = 0; y < 55 && same; ++y) {
      for (int x = 0; x < 50 && same; ++x) {
        const int value = p.At(x, y);
        const platform::Rgb want = value == 0 ? kBlue : platform::kEgaPalette[static_cast<std::size_t>(value)];
        same = SameRgb(board.pixels[static_cast<std::size_t>((146 + y) * 640 + 295 + x)], want);
      }
    }
    matches += same ? 1 : 0;
  }
  EXPECT_EQ(matches, 1);
}

// A card file that cannot give 54 whole pictures is refused after the rules
// screen, before any picture is used: the message names the file and the
// fault, and the program ends with code 0 as for a missing card file.
TEST(DeckTool, TheGameRefusesUnusableCardFiles) {
  std::vector<std::uint8_t> bad = DefaultDeck();
  bad[12 * kRecord + 2] = 20;
  struct Case {
    std::string tag, message;
    std::vector<std::uint8_t> content;  // empty: a folder named cards.tpg
  };
  const Case cases[] = {
      {"short", "is not a usable deck: it holds 1200 bytes, 83484 needed",
       std::vector<std::uint8_t>(bad.begin(), bad.begin() + 1200)},
      {"header", "is not a usable deck: record 13 has the header 49, 20 (a 50x21 picture), 49, 54 needed", bad},
      {"folder", "cannot be read: it is a directory", {}},
  };
  for (const Case& c : cases) {
    const std::string dir = e2e::MakeGameDirWithPoints("deck-refuse-" + c.tag);
    fs::remove(dir + "/cards.tpg");
    if (c.content.empty()) {
      fs::create_directory(dir + "/cards.tpg");
    } else {
      e2e::WriteFile(dir + "/cards.tpg", Text(c.content));
    }
    const e2e::RunResult r = e2e::RunGame(dir, {"--no-mouse"}, "type Ann\nkey Enter\n");
    EXPECT_EQ(r.exitCode, 0) << c.tag;
    EXPECT_EQ(r.err, "Fatal Error - card file \"cards.tpg\" " + c.message + "\n") << c.tag;
    EXPECT_EQ(r.log, "mode graphics\nmode text\nexit 0\n") << c.tag;
  }
}

}  // namespace
