// SPDX-License-Identifier: MIT
// The console, keyboard and speaker on the emulated machine, driven through
// the scripted fake backend.
#include "platform/crt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fixtures.h"
#include "platform/backend.h"
#include "platform/machine.h"

namespace {

using platform::TheMachine;
using testing_support::FakeBackend;

// The fake backend that also records why each input request was made.
struct RecordingBackend : FakeBackend {
  std::vector<platform::Request> requests;
  void Input(platform::Machine& m, platform::Request why) override {
    requests.push_back(why);
    FakeBackend::Input(m, why);
  }
};


std::string Row(int row) {
  std::string s;
  for (int c = 0; c < platform::kTextColumns; ++c) {
    s.push_back(static_cast<char>(TheMachine().text.cells[static_cast<std::size_t>((row - 1) * platform::kTextColumns + c)].ch));
  }
  return s;
}

std::string Blank() { return std::string(80, ' '); }

std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

struct Cursor {
  int x, y;
  bool operator==(const Cursor&) const = default;
};
Cursor Where() { return {WhereX(), WhereY()}; }
std::ostream& operator<<(std::ostream& os, const Cursor& c) { return os << "(" << c.x << "," << c.y << ")"; }

// A transcript file of its own for one test; closed and read back by Lines().
class TranscriptFile {
 public:
  TranscriptFile() {
    path_ = (std::filesystem::temp_directory_path() /
             ("qg_crt_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                .string();
    platform::OpenTranscript(path_);
  }
  ~TranscriptFile() {
    platform::OpenTranscript("");
    std::filesystem::remove(path_);
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string path_;
};

class CrtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &testing_support::InstallBackend<RecordingBackend>();
    TextColor(7);
    TextBackground(1);
    ClrScr();
  }
  void Keys(std::initializer_list<int> codes) {
    for (int c : codes) backend_->pendingKeys.push_back(static_cast<std::uint8_t>(c));
  }
  void Keys(const std::string& codes) {
    for (char c : codes) backend_->pendingKeys.push_back(static_cast<std::uint8_t>(c));
  }
  RecordingBackend* backend_ = nullptr;
};

TEST_F(CrtTest, ColoursAndClearScreen) {
  GotoXY(10, 10);
  Write("x");
  TextColor(14);
  TextBackground(4);
  EXPECT_EQ(TheMachine().text.attr, 0x4E);
  ClrScr();
  for (const platform::TextCell& cell : TheMachine().text.cells) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x4E);
  }
  EXPECT_EQ(Where(), (Cursor{1, 1}));
}

TEST_F(CrtTest, GotoXYIgnoresPositionsOffTheScreen) {
  GotoXY(5, 22);
  EXPECT_EQ(Where(), (Cursor{5, 22}));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) {
    GotoXY(x, y);
    EXPECT_EQ(Where(), (Cursor{5, 22})) << x << "," << y;
  }
  GotoXY(80, 25);
  EXPECT_EQ(Where(), (Cursor{80, 25}));
}

TEST_F(CrtTest, WritingColumn80WrapsAtOnceSoALineEndLeavesAnEmptyRow) {
  Write(std::string(80, 'a'));
  EXPECT_EQ(Where(), (Cursor{1, 2}));
  WriteLn();
  Write("b");
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  EXPECT_EQ(Row(2), Blank());
  EXPECT_EQ(Row(3), Padded("b"));
}

TEST_F(CrtTest, TwentyFiveRowsOf79WithoutLastLineEndDoNotScroll) {
  for (int row = 1; row <= 25; ++row) {
    std::string text(79, static_cast<char>('A' + row - 1));
    if (row < 25) WriteLn(text); else Write(text);
  }
  EXPECT_EQ(Row(1), Padded(std::string(79, 'A')));
  EXPECT_EQ(Row(25), Padded(std::string(79, 'Y')));
  EXPECT_EQ(Where(), (Cursor{80, 25}));
}

TEST_F(CrtTest, OneRowOf80ScrollsTheTopRowOffTheScreen) {
  // The rules screen with one three-digit points value.
  for (int row = 1; row <= 25; ++row) {
    std::string text(row == 12 ? 80 : 79, static_cast<char>('A' + row - 1));
    if (row < 25) WriteLn(text); else Write(text);
  }
  EXPECT_EQ(Row(1), Padded(std::string(79, 'B')));
  EXPECT_EQ(Row(11), std::string(80, 'L'));
  EXPECT_EQ(Row(12), Blank());
  EXPECT_EQ(Row(13), Padded(std::string(79, 'M')));
  EXPECT_EQ(Row(25), Padded(std::string(79, 'Y')));
}

TEST_F(CrtTest, ScrollingBlanksTheNewBottomRowInTheCurrentColours) {
  GotoXY(80, 25);
  TextBackground(2);
  Write("z");
  EXPECT_EQ(Where(), (Cursor{1, 25}));
  EXPECT_EQ(Row(24), Padded("").replace(79, 1, "z"));
  EXPECT_EQ(Row(25), Blank());
  EXPECT_EQ(TheMachine().text.cells[24 * 80].attr, 0x27);
  EXPECT_EQ(TheMachine().text.cells[23 * 80].attr, 0x17);
}

TEST_F(CrtTest, ControlCharacters) {
  GotoXY(5, 3);
  Write("ab\nc");  // a line feed keeps the column
  EXPECT_EQ(Row(3), Padded("    ab"));
  EXPECT_EQ(Row(4), Padded("      c"));
  Write("\rd\bX");  // CR to column 1, BS one back
  EXPECT_EQ(Row(4), Padded("X     c"));
  GotoXY(1, 6);
  Write("\b\bq");  // BS stops at column 1
  EXPECT_EQ(Row(6), Padded("q"));
  GotoXY(3, 25);
  Write("\n");  // a line feed at the bottom scrolls
  EXPECT_EQ(Where(), (Cursor{3, 25}));
  EXPECT_EQ(Row(5), Padded("q"));
}

TEST_F(CrtTest, BellIsHeardAndNotShownAlsoOnTheGraphicsScreen) {
  TranscriptFile log;
  Write("a\ab");
  TheMachine().mode = platform::ScreenMode::Graphics;
  Write('\a');
  EXPECT_EQ(Row(1), Padded("ab"));
  EXPECT_EQ(Where(), (Cursor{3, 1}));
  EXPECT_EQ(backend_->bells, 2);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"beep", "beep"}));
}

TEST_F(CrtTest, WriteIntAndWriteLn) {
  WriteInt(35, 2);
  WriteInt(7, 4);
  WriteInt(-12);
  WriteInt(123456, 2);
  WriteLn("!");
  EXPECT_EQ(Row(1), Padded("35   7-12123456!"));
  EXPECT_EQ(Where(), (Cursor{1, 2}));
}

TEST_F(CrtTest, EveryWriteTellsTheMonitorOnce) {
  std::uint64_t before = TheMachine().generation;
  Write(std::string(200, 'x'));
  EXPECT_EQ(TheMachine().generation, before + 1);
  WriteLn("abc");
  Write('c');
  WriteInt(5, 3);
  EXPECT_EQ(TheMachine().generation, before + 4);
}

TEST_F(CrtTest, WritesGoToTheTextScreenInGraphicsMode) {
  TheMachine().mode = platform::ScreenMode::Graphics;
  Write("hidden");
  EXPECT_EQ(Row(1), Padded("hidden"));
}

TEST_F(CrtTest, KeyPressedAndReadKeyWithAnExtendedKey) {
  EXPECT_FALSE(KeyPressed());
  TheMachine().keys = {0, 72, 'a'};
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the second code is still unread
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(Row(1), Blank());  // no echo
  using R = platform::Request;
  EXPECT_EQ(backend_->requests,
            (std::vector<R>{R::KeyPoll, R::KeyPoll, R::KeyRead, R::KeyPoll, R::KeyRead, R::KeyRead, R::KeyPoll}));
}

TEST_F(CrtTest, ReadKeyWaitsForTheBackend) {
  Keys("q");
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_THROW(ReadKey(), testing_support::OutOfInput);
}

struct LineCase {
  const char* name;
  std::vector<int> keys;  // Enter is added at the end
  std::string line;
};

TEST_F(CrtTest, LineInputEditing) {
  const std::vector<LineCase> cases = {
      {"plain", {'K', 'i', 'm', ' ', '2'}, "Kim 2"},
      {"empty", {}, ""},
      {"backspace", {'a', 'b', 8, 'c'}, "ac"},
      {"backspace on nothing", {8, 8, 'x'}, "x"},
      {"escape clears", {'a', 'b', 'c', 27, 'd', 'e'}, "de"},
      {"escape then enter", {'a', 27}, ""},
      {"extended keys ignored, both codes", {0, 72, 'x', 0, 75, 0, 59, 'y'}, "xy"},
      {"control keys ignored", {1, 9, 10, 7, 127, 'z'}, "z"},
      {"code page 437 kept", {0x81, 0xE1}, "\x81\xE1"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClrScr();
    GotoXY(41, 22);
    backend_->pendingKeys.assign(c.keys.begin(), c.keys.end());
    backend_->pendingKeys.push_back(13);
    EXPECT_EQ(ReadLn(), c.line);
    EXPECT_EQ(Row(22), Padded(std::string(40, ' ') + c.line));
    EXPECT_EQ(Where(), (Cursor{1, 23}));
    EXPECT_EQ(backend_->bells, 0);
    EXPECT_TRUE(backend_->pendingKeys.empty());
  }
  for (platform::Request why : backend_->requests) EXPECT_EQ(why, platform::Request::LineInput);
}

TEST_F(CrtTest, LineInputHoldsAtMost126Characters) {
  Keys(std::string(130, 'n') + "\b" + "ok\r");
  std::string line = ReadLn();
  EXPECT_EQ(line, std::string(125, 'n') + "o");
  EXPECT_EQ(Row(1), std::string(80, 'n'));
  EXPECT_EQ(Row(2), Padded(std::string(45, 'n') + "o"));
  EXPECT_EQ(backend_->bells, 0);
}

TEST_F(CrtTest, LineInputErasesAcrossTheWrap) {
  GotoXY(79, 1);
  Keys("abc\b\b");
  Keys("Q\r");
  EXPECT_EQ(ReadLn(), "aQ");
  EXPECT_EQ(Row(1), Padded(std::string(78, ' ') + "aQ"));
  EXPECT_EQ(Row(2), Blank());
  EXPECT_EQ(Where(), (Cursor{1, 3}));

  GotoXY(78, 5);
  Keys("12345");
  Keys({27});
  Keys("\r");
  EXPECT_EQ(ReadLn(), "");
  EXPECT_EQ(Row(5), Blank());
  EXPECT_EQ(Row(6), Blank());
}

TEST_F(CrtTest, LineInputScrollsAtTheBottom) {
  GotoXY(1, 1);
  Write("top");
  GotoXY(78, 25);
  Keys("abcd\b\r");
  EXPECT_EQ(ReadLn(), "abc");
  // "c" filled column 80, the echo of "d" wrapped and scrolled; Enter scrolled again.
  EXPECT_EQ(Row(23), Padded(std::string(77, ' ') + "abc"));
  EXPECT_EQ(Row(24), Blank());
  EXPECT_EQ(Row(25), Blank());
  EXPECT_EQ(Where(), (Cursor{1, 25}));
  EXPECT_NE(Row(1), Padded("top"));
}

TEST_F(CrtTest, LineInputNeedsEnter) {
  Keys("abc");
  EXPECT_THROW(ReadLn(), testing_support::OutOfInput);
}

TEST_F(CrtTest, TonesAreLoggedWithTheirLength) {
  TranscriptFile log;
  NoSound();  // silent: nothing to end
  Sound(500);
  EXPECT_EQ(backend_->tone, 500);
  EXPECT_EQ(TheMachine().toneHz, 500);
  Delay(50);
  NoSound();
  EXPECT_EQ(backend_->tone, 0);
  Sound(800);
  Delay(20);
  Sound(1200);  // ends the 800 Hz tone first
  Delay(0);
  Delay(-5);
  Delay(30);
  NoSound();
  NoSound();
  Sound(0);  // no tone at all
  EXPECT_EQ(backend_->tone, 0);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"tone 500 50", "tone 800 20", "tone 1200 30"}));
}

TEST_F(CrtTest, DelayKeepsTypedKeysQueued) {
  TheMachine().keys = {'a'};
  Delay(100);
  EXPECT_EQ(backend_->nowMs, 100);
  EXPECT_EQ(TheMachine().keys.size(), 1u);
}

}  // namespace
