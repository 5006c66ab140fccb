// SPDX-License-Identifier: MIT
// Reading the card image file: the message on the rules screen, pictures
// that come back through the file exactly as they were captured, and the
// refusal of every file that cannot give 54 whole 50x55 pictures.
#include "screens/card_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/picture.h"

namespace {

namespace fs = std::filesystem;
using quintgr::kCardFileBytes;
using quintgr::CardImages;
using quintgr::kPictureCount;
using quintgr::kPictureRecordBytes;

std::string TextRow(int row) {
  const auto& cells = platform::TheMachine().text.cells;
  std::string text;
  for (int col = 0; col < platform::kTextColumns; ++col) {
    text += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * platform::kTextColumns + col)].ch);
  }
  return text;
}

// A 50x55 picture that differs from record to record and uses every colour,
// value 0 included, and the last two pixel columns of each row.
platform::PixelImage TestPicture(int record) {
  platform::PixelImage p;
  p.width = 50;
  p.height = 55;
  p.pixels.resize(50 * 55);
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) {
      p.pixels[static_cast<std::size_t>(y * 50 + x)] = static_cast<std::uint8_t>((x * 3 + y * 7 + record * 5) % 16);
    }
  }
  return p;
}

std::vector<std::uint8_t> TestDeck() {
  std::vector<std::uint8_t> bytes;
  for (int k = 1; k <= kPictureCount; ++k) {
    const std::vector<std::uint8_t> record = platform::EncodePicture(TestPicture(k));
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test runs in a folder of its own, so the card file can be named as a
// player names it.
class CardFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::InstallBackend();
    for (auto& image : CardImages) image.clear();
    old_ = fs::current_path();
    dir_ = fs::path(QG_BINARY_DIR) / "gameplay-runs" /
           (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    TextColor(7);
    TextBackground(1);
    ClrScr();
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_, dir_;
};

TEST_F(CardFileTest, ShowsTheMessageAtColumn5Row22AndKeepsEveryRecordWhole) {
  const std::vector<std::uint8_t> deck = TestDeck();
  WriteBytes("cards.tpg", deck);
  quintgr::ReadCardFile("cards.tpg");

  EXPECT_EQ(TextRow(22), "    Reading Card File   -   Please wait  " + std::string(39, ' '));
  EXPECT_EQ(WhereX(), 42);
  EXPECT_EQ(WhereY(), 22);
  EXPECT_EQ(platform::TheMachine().text.cells[21 * 80 + 4].attr, 0x17);
  EXPECT_TRUE(CardImages[0].empty());
  for (int k = 1; k <= kPictureCount; ++k) {
    const auto first = deck.begin() + (k - 1) * kPictureRecordBytes;
    EXPECT_EQ(CardImages[static_cast<std::size_t>(k)], std::vector<std::uint8_t>(first, first + kPictureRecordBytes))
        << "record " << k;
  }
}

TEST_F(CardFileTest, BytesAfterThe54thRecordAreIgnored) {
  std::vector<std::uint8_t> deck = TestDeck();
  const std::vector<std::uint8_t> exact = deck;
  deck.resize(deck.size() + 5000, 0xAB);
  WriteBytes("long.tpg", deck);
  quintgr::ReadCardFile("long.tpg");
  for (int k = 1; k <= kPictureCount; ++k) {
    const auto first = exact.begin() + (k - 1) * kPictureRecordBytes;
    EXPECT_EQ(CardImages[static_cast<std::size_t>(k)], std::vector<std::uint8_t>(first, first + kPictureRecordBytes));
  }
}

// A picture drawn with the graphics library, captured with GetImage, written
// to a card file, read back and put elsewhere shows the same pixels.
TEST_F(CardFileTest, LayoutRoundTripThroughTheFile) {
  int driver = EGA, mode = EGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(ImageSize(100, 100, 149, 154), static_cast<unsigned>(kPictureRecordBytes));

  std::vector<std::vector<int>> drawn(kPictureCount + 1);
  std::vector<std::uint8_t> file;
  for (int k = 1; k <= kPictureCount; ++k) {
    ClearDevice();
    SetFillStyle(SolidFill, 15);
    Bar(101, 101, 148, 153);
    SetColor(k % 16);
    Line(100, 100, 149, 154);
    Rectangle(100 + k % 20, 110, 130, 150 - k % 30);
    for (int c = 0; c < 16; ++c) PutPixel(100 + 3 * c, 154 - c, c);
    PutPixel(148, 100 + k, 14);
    PutPixel(149, 101 + k, 9);
    for (int y = 100; y <= 154; ++y)
      for (int x = 100; x <= 149; ++x) drawn[static_cast<std::size_t>(k)].push_back(GetPixel(x, y));
    std::vector<std::uint8_t> record(kPictureRecordBytes);
    GetImage(100, 100, 149, 154, record);
    file.insert(file.end(), record.begin(), record.end());
  }
  WriteBytes("cards.tpg", file);
  quintgr::ReadCardFile("cards.tpg");

  for (int k = 1; k <= kPictureCount; ++k) {
    SetFillStyle(SolidFill, 5);
    Bar(0, 0, 639, 349);
    PutImage(371, 201, CardImages[static_cast<std::size_t>(k)], CopyPut);
    std::vector<int> shown;
    for (int y = 201; y <= 255; ++y)
      for (int x = 371; x <= 420; ++x) shown.push_back(GetPixel(x, y));
    EXPECT_EQ(shown, drawn[static_cast<std::size_t>(k)]) << "record " << k;
    EXPECT_EQ(GetPixel(370, 201), 5);
    EXPECT_EQ(GetPixel(421, 255), 5);
    EXPECT_EQ(GetPixel(371, 256), 5);
  }
}

TEST(CheckCardFile, TellsWhatIsWrong) {
  std::vector<std::uint8_t> deck = TestDeck();
  EXPECT_EQ(quintgr::CheckCardFile(deck), "");
  EXPECT_EQ(quintgr::CheckCardFile({}), "it holds 0 bytes, 83484 needed");
  EXPECT_EQ(quintgr::CheckCardFile({7}), "it holds 1 byte, 83484 needed");
  EXPECT_EQ(quintgr::CheckCardFile(std::vector<std::uint8_t>(deck.begin(), deck.end() - 1)),
            "it holds 83483 bytes, 83484 needed");

  std::vector<std::uint8_t> wide = deck;
  wide[6 * kPictureRecordBytes] = 63;  // record 7: 64 pixels wide
  EXPECT_EQ(quintgr::CheckCardFile(wide), "record 7 has the header 63, 54 (a 64x55 picture), 49, 54 needed");

  std::vector<std::uint8_t> several = deck;
  several[51 * kPictureRecordBytes + 3] = 1;  // record 52: 54 + 256 rows less 1
  several[2 * kPictureRecordBytes + 2] = 0;   // record 3: one row
  EXPECT_EQ(quintgr::CheckCardFile(several),
            "record 3 has the header 49, 0 (a 50x1 picture), 49, 54 needed (2 bad records in all)");

  // The two extra pictures are never drawn: whatever they hold, the deck is usable.
  std::vector<std::uint8_t> extras = deck;
  for (std::size_t at : {52u * kPictureRecordBytes, 53u * kPictureRecordBytes}) {
    for (std::size_t i = 0; i < 4; ++i) extras[at + i] = 0xFF;
  }
  EXPECT_EQ(quintgr::CheckCardFile(extras), "");
}

// The refusals end the program with code 0, after the message has gone to
// standard error and to the text screen, on the line after the reading
// message (it may wrap into row 24). The screen's rows are shown on
// standard error at exit.
void ShowRows() {
  std::fprintf(stderr, "[row 22: %s][rows 23-24: %s]", TextRow(22).c_str(), (TextRow(23) + TextRow(24)).c_str());
}

void ReadAndShowRows(const std::string& name) {
  std::atexit(ShowRows);
  quintgr::ReadCardFile(name);
  std::fprintf(stderr, "returned");
}

TEST_F(CardFileTest, RefusesFilesThatCannotGive54WholePictures) {
  std::vector<std::uint8_t> deck = TestDeck();
  WriteBytes("short.tpg", std::vector<std::uint8_t>(deck.begin(), deck.begin() + 1200));
  WriteBytes("empty.tpg", {});
  std::vector<std::uint8_t> bad = deck;
  bad[39 * kPictureRecordBytes] = 0xFF;  // record 40: 256 pixels wide
  bad[39 * kPictureRecordBytes + 1] = 0x00;
  WriteBytes("bad.tpg", bad);
  fs::create_directory("cards.tpg");
  ASSERT_EQ(::mkfifo("pipe.tpg", 0600), 0);

  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"short.tpg", "is not a usable deck: it holds 1200 bytes, 83484 needed"},
      {"empty.tpg", "is not a usable deck: it holds 0 bytes, 83484 needed"},
      {"bad.tpg", "is not a usable deck: record 40 has the header 255, 54 \\(a 256x55 picture\\), 49, 54 needed"},
      {"cards.tpg", "cannot be read: it is a directory"},
      {"pipe.tpg", "cannot be read: it is not a regular file"},
      {"gone.tpg", "cannot be opened: no such file or directory"},
  };
  for (const Case& c : cases) {
    const std::string message = std::string("Fatal Error - card file \"") + c.name + "\" " + c.problem;
    const std::string name = c.name;
    EXPECT_EXIT(ReadAndShowRows(name), ::testing::ExitedWithCode(0),
                "^" + message + "\n\\[row 22:     Reading Card File   -   Please wait   +\\]\\[rows 23-24: " + message)
        << c.name;
  }
}

}  // namespace
