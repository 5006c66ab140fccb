// SPDX-License-Identifier: MIT
// DOS and run-time services: date and time, find-first, the mouse driver,
// command line, exit, random numbers, number conversions and text files.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "fixtures.h"
#include "platform/backend.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;
using platform::TheMachine;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("qg_dos_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << content;
    return Path(name);
  }

 private:
  fs::path path_;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- date and time -----------------------------------------------------------

TEST(DosClock, DateAndTimeComeFromTheBackend) {
  auto& backend = testing_support::InstallBackend();
  backend.start = platform::DateTime{1990, 6, 5, 23, 59, 58, 90, 2};
  backend.nowMs = 1500;
  DosDate d = GetDate();
  EXPECT_EQ(d.year, 1990);
  EXPECT_EQ(d.month, 6);
  EXPECT_EQ(d.day, 5);
  EXPECT_EQ(d.dayOfWeek, 2);
  DosTime t = GetTime();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 40);
}

// --- find-first --------------------------------------------------------------

TEST(DosFindFirst, PresenceOfFilesFoldersAndWildcards) {
  TempDir dir;
  dir.Write("quintgr.hi", "0\r\n");
  dir.Write("README", "");
  fs::create_directory(dir.Path("sub"));
  struct Case {
    std::string name;
    int result;
  };
  const std::vector<Case> cases = {
      {dir.Path("quintgr.hi"), 0},
      {dir.Path("sub"), 0},  // a directory counts
      {dir.Path("missing.ini"), 2},
      {dir.Path("QUINTGR.HI"), 2},  // names are the host's, case and all
      {dir.Path("*.hi"), 0},
      {dir.Path("quintgr.h?"), 0},
      {dir.Path("*"), 0},
      {dir.Path("*.*"), 0},
      {dir.Path("READ*.*"), 0},  // "X.*" also matches a name without extension
      {dir.Path("*.tpg"), 2},
      {dir.Path("q?.hi"), 2},
      {dir.Path("sub/*"), 2},  // an empty folder
      {dir.Path("sub/"), 2},
      {dir.Path("nowhere/quintgr.hi"), 3},
      {dir.Path("quintgr.hi/x"), 3},  // a file is no folder
      {"", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFirst(c.name, 63), c.result) << c.name;
}

TEST(DosFindFirst, NameWithoutFolderIsLookedUpInTheCurrentFolder) {
  TempDir dir;
  dir.Write("cards.tpg", "x");
  fs::path old = fs::current_path();
  fs::current_path(dir.Path(""));
  int found = FindFirst("cards.tpg", 63);
  int missing = FindFirst("quintgr.ini", 63);
  int wildcard = FindFirst("*.tpg", 63);
  fs::current_path(old);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(wildcard, 0);
}

TEST(DosFindFirst, DanglingLinkIsAnEntry) {
  TempDir dir;
  fs::create_symlink(dir.Path("gone"), dir.Path("link"));
  EXPECT_EQ(FindFirst(dir.Path("link"), 63), 0);
}

// --- mouse driver ------------------------------------------------------------

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { backend_ = &testing_support::InstallBackend(); }
  Registers Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    Registers r{ax, bx, cx, dx};
    Intr(0x33, r);
    return r;
  }
  platform::MouseDriver& Driver() { return TheMachine().mouse; }
  testing_support::FakeBackend* backend_ = nullptr;
};

TEST_F(MouseDriverTest, WithoutADriverNothingChanges) {
  Driver().installed = false;
  Driver().buttons = 3;
  platform::MouseDriver before = Driver();
  for (std::uint16_t ax : std::initializer_list<std::uint16_t>{0, 1, 2, 3, 4, 7, 8, 5}) {
    Registers r = Call(ax, 0x1111, 0x2222, 0x3333);
    EXPECT_EQ(r.ax, ax);
    EXPECT_EQ(r.bx, 0x1111);
    EXPECT_EQ(r.cx, 0x2222);
    EXPECT_EQ(r.dx, 0x3333);
  }
  EXPECT_EQ(Driver().x, before.x);
  EXPECT_EQ(Driver().y, before.y);
  EXPECT_EQ(Driver().showCount, before.showCount);
  EXPECT_EQ(Driver().maxX, before.maxX);
  // The status query is still the program asking for input, driver or not.
  EXPECT_EQ(backend_->polls, 1);
}

TEST_F(MouseDriverTest, ResetReportsTwoButtonsAndHidesThePointer) {
  Call(7, 0, 100, 200);
  Call(4, 0, 150, 10);
  Call(1);
  Driver().showCount = 0;
  Registers r = Call(0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(Driver().showCount, -1);
  EXPECT_EQ(Driver().x, 320);
  EXPECT_EQ(Driver().y, 175);
  EXPECT_EQ(Driver().minX, 0);
  EXPECT_EQ(Driver().maxX, 639);
  EXPECT_EQ(Driver().maxY, 349);
}

TEST_F(MouseDriverTest, ShowAndHideCount) {
  Call(0);
  std::uint64_t gen = TheMachine().generation;
  Call(2);
  Call(2);
  EXPECT_EQ(Driver().showCount, -3);
  Call(1);
  Call(1);
  EXPECT_EQ(Driver().showCount, -1);  // two hides need two more shows
  EXPECT_EQ(TheMachine().generation, gen);  // still hidden: nothing to redraw
  Call(1);
  EXPECT_EQ(Driver().showCount, 0);
  EXPECT_GT(TheMachine().generation, gen);
  Call(1);
  EXPECT_EQ(Driver().showCount, 0);  // never above shown
  gen = TheMachine().generation;
  Call(2);
  EXPECT_EQ(Driver().showCount, -1);
  EXPECT_GT(TheMachine().generation, gen);
}

TEST_F(MouseDriverTest, StatusPollsAndReportsButtonsAndPosition) {
  Call(0);
  Driver().x = 12;
  Driver().y = 34;
  for (int mask : {0, 1, 2, 3, 4, 7}) {
    Driver().buttons = mask;
    Driver().changeReported = false;
    Registers r = Call(3, 0xAAAA, 0xBBBB, 0xCCCC);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.bx, mask);
    EXPECT_EQ(r.cx, 12);
    EXPECT_EQ(r.dx, 34);
    EXPECT_TRUE(Driver().changeReported);
  }
  EXPECT_EQ(backend_->polls, 6);
}

TEST_F(MouseDriverTest, PlacingThePointerClampsAndIsLogged) {
  TempDir dir;
  platform::OpenTranscript(dir.Path("log.txt"));
  Call(0);
  Call(4, 0, 320, 220);
  EXPECT_EQ(Driver().x, 320);
  EXPECT_EQ(Driver().y, 220);
  Call(4, 0, 0xFFF6, 900);  // -10, 900
  EXPECT_EQ(Driver().x, 0);
  EXPECT_EQ(Driver().y, 349);
  Call(7, 0, 100, 50);  // given the wrong way round
  Call(8, 0, 20, 30);
  EXPECT_EQ(Driver().minX, 50);
  EXPECT_EQ(Driver().maxX, 100);
  EXPECT_EQ(Driver().minY, 20);
  EXPECT_EQ(Driver().maxY, 30);
  EXPECT_EQ(Driver().x, 50);  // a range clamps the position at once
  EXPECT_EQ(Driver().y, 30);
  Call(4, 0, 75, 25);
  Registers r = Call(3);
  EXPECT_EQ(r.cx, 75);
  EXPECT_EQ(r.dx, 25);
  platform::OpenTranscript("");
  EXPECT_EQ(ReadLines(dir.Path("log.txt")),
            (std::vector<std::string>{"pointer 320 220", "pointer 0 349", "pointer 75 25"}));
}

TEST_F(MouseDriverTest, OtherFunctionsAndInterruptsChangeNothing) {
  Call(0);
  for (std::uint16_t ax : std::initializer_list<std::uint16_t>{5, 6, 9, 0x21, 0xFFFF}) {
    Registers r = Call(ax, 1, 2, 3);
    EXPECT_EQ(r.ax, ax);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.dx, 3);
  }
  Registers r{0, 0, 0, 0};
  Intr(0x10, r);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(Driver().showCount, -1);
}

// --- command line and exit ------------------------------------------------------

TEST(DosCommandLine, ParamsAreOneBased) {
  SetCommandLine({"deck.tpg", "my scores.ini"});
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "deck.tpg");
  EXPECT_EQ(ParamStr(2), "my scores.ini");
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(3), "");
  SetCommandLine({});
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(ParamStr(1), "");
}

TEST(DosHaltDeathTest, ExitsWithTheCodeAndLogsIt) {
  TempDir dir;
  std::string log = dir.Path("log.txt");
  EXPECT_EXIT(
      {
        platform::OpenTranscript(log);
        std::fputs("unflushed", stdout);
        Halt(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadLines(log), (std::vector<std::string>{"exit 3"}));
}

// --- random numbers ----------------------------------------------------------

TEST(DosRandom, StaysInRangeAndCoversIt) {
  RandSeed = 12345;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random(52);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 52);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-4), 0);
}

TEST(DosRandom, RandomizeSeedsFromTheTimeOfDay) {
  auto& backend = testing_support::InstallBackend();
  backend.start = platform::DateTime{1990, 6, 5, 12, 34, 56, 78, 2};
  Randomize();
  EXPECT_EQ(RandSeed, 0x0C22384Eu);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random(1000));
  Randomize();
  std::vector<int> second;
  for (int i = 0; i < 10; ++i) second.push_back(Random(1000));
  EXPECT_EQ(first, second);
  backend.nowMs = 10;  // one hundredth later: another game
  Randomize();
  std::vector<int> third;
  for (int i = 0; i < 10; ++i) third.push_back(Random(1000));
  EXPECT_NE(first, third);
}

// --- number conversions ---------------------------------------------------------

TEST(DosVal, AcceptedAndRejectedForms) {
  struct Case {
    std::string text;
    int error;
    long value;
  };
  const std::vector<Case> cases = {
      {"40", 0, 40},
      {" 40", 0, 40},
      {"   +7", 0, 7},
      {"-1", 0, -1},
      {"0", 0, 0},
      {"007", 0, 7},
      {"$1F", 0, 31},
      {"$1f", 0, 31},
      {"-$10", 0, -16},
      {"$7FFFFFFF", 0, 2147483647},
      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483648L},
      {"", 1, 0},
      {"+", 2, 0},
      {"-", 2, 0},
      {"   ", 4, 0},
      {"$", 2, 0},
      {"35 ", 3, 0},
      {"\t40", 1, 0},
      {"4 0", 2, 0},
      {"12a", 3, 0},
      {"1F", 2, 0},
      {"$1G", 3, 0},
      {"+-3", 2, 0},
      {"2147483648", 10, 0},
      {"-2147483649", 11, 0},
      {"99999999999999999999", 10, 0},
      {"$80000000", 9, 0},
      {"$FFFFFFFF", 9, 0},
  };
  for (const Case& c : cases) {
    long value = 99;
    EXPECT_EQ(Val(c.text, value), c.error) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(DosStr, RightAlignedInTheWidth) {
  EXPECT_EQ(Str(5, 2), " 5");
  EXPECT_EQ(Str(35, 2), "35");
  EXPECT_EQ(Str(100, 2), "100");
  EXPECT_EQ(Str(-3, 4), "  -3");
  EXPECT_EQ(Str(0), "0");
  EXPECT_EQ(Str(-2147483648L), "-2147483648");
}

// --- text files -----------------------------------------------------------------

TEST(DosTextFile, LinesEndAtCarriageReturn) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("t.txt", "Royal Flush\r\n40\ra\nb\r\n\r\nlast")));
  EXPECT_EQ(f.ReadLine(), "Royal Flush");
  EXPECT_EQ(f.ReadLine(), "40");       // CR alone ends a line too
  EXPECT_EQ(f.ReadLine(), "a\nb");     // a lone LF is an ordinary character
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "last");     // the physical end ends the last line
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadChar(), 26);
}

TEST(DosTextFile, OnlyOneLineFeedBelongsToTheLineEnd) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("t.txt", "a\r\n\nb\r\r\nc")));
  EXPECT_EQ(f.ReadLine(), "a");
  EXPECT_EQ(f.ReadLine(), "\nb");
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadLine(), "c");
}

TEST(DosTextFile, CtrlZEndsTheFile) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("t.txt", std::string("one\r\ntw\x1Ao\r\nthree\r\n"))));
  EXPECT_EQ(f.ReadLine(), "one");
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "tw");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadChar(), 26);
  long v = 5;
  EXPECT_FALSE(f.ReadInt(v));
  EXPECT_EQ(v, 0);

  TextFile empty;
  ASSERT_TRUE(empty.OpenRead(dir.Write("z.txt", "\x1A" "40\r\n")));
  EXPECT_TRUE(empty.Eof());
}

TEST(DosTextFile, LongLinesAreCutAndTheRestSkipped) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("t.txt", std::string(300, 'x') + "\r\nnext\r\n")));
  EXPECT_EQ(f.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(f.ReadLine(), "next");
  TextFile g;
  ASSERT_TRUE(g.OpenRead(dir.Path("t.txt")));
  EXPECT_EQ(g.ReadString(11), std::string(11, 'x'));
  EXPECT_EQ(g.ReadChar(), 'x');  // a read stops where it is told
  g.SkipLine();
  EXPECT_EQ(g.ReadString(100), "next");
  EXPECT_EQ(g.ReadChar(), '\r');
}

TEST(DosTextFile, ReadIntSkipsLineEnds) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("t.txt", "  \r\n\r\n\t40 15-JUN-1990\r\n-3\r\nabc\r\n$1F\x1A" "99")));
  long v = 0;
  EXPECT_TRUE(f.ReadInt(v));
  EXPECT_EQ(v, 40);
  EXPECT_EQ(f.ReadChar(), ' ');  // the number stops before its delimiter
  EXPECT_FALSE(f.ReadInt(v));    // "15-JUN-1990" is no number
  EXPECT_EQ(v, 0);
  f.SkipLine();
  EXPECT_TRUE(f.ReadInt(v));
  EXPECT_EQ(v, -3);
  EXPECT_FALSE(f.ReadInt(v));
  EXPECT_TRUE(f.ReadInt(v));  // the run stops before byte 26
  EXPECT_EQ(v, 31);
  EXPECT_TRUE(f.Eof());
  v = 7;
  EXPECT_FALSE(f.ReadInt(v));  // nothing left
  EXPECT_EQ(v, 0);
}

TEST(DosTextFile, FailedOpensLeaveTheFileAtItsEnd) {
  TempDir dir;
  fs::create_directory(dir.Path("folder"));
  std::string fifo = dir.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {dir.Path("missing.ini"), dir.Path("folder"), fifo, std::string()}) {
    TextFile f;
    EXPECT_FALSE(f.OpenRead(name)) << name;  // a pipe with no writer must not block
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.ReadLine(), "");
    EXPECT_EQ(f.ReadChar(), 26);
    long v = 1;
    EXPECT_FALSE(f.ReadInt(v));
    f.SkipLine();
  }
}

TEST(DosTextFile, ReopenAndClose) {
  TempDir dir;
  TextFile f;
  ASSERT_TRUE(f.OpenRead(dir.Write("a.txt", "first\r\n")));
  ASSERT_TRUE(f.OpenRead(dir.Write("b.txt", "second\r\n")));
  EXPECT_EQ(f.ReadLine(), "second");
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(f.Eof());
  EXPECT_FALSE(f.OpenRead(dir.Path("c.txt")));
  EXPECT_TRUE(f.Eof());
}

TEST(DosReadFileHead, ReadsTheHeadOfRegularFilesOnly) {
  TempDir dir;
  std::string path = dir.Write("b.bin", std::string("\x01\x02\x1A\x0D\x04", 5));
  FileHead head;
  std::string error;
  ASSERT_EQ(ReadFileHead(path, 3, head, error), FileHeadResult::Read);
  EXPECT_EQ(head.bytes, (std::vector<std::uint8_t>{1, 2, 0x1A}));  // byte 26 is data in a binary file
  EXPECT_EQ(head.size, 5u);
  ASSERT_EQ(ReadFileHead(path, 8, head, error), FileHeadResult::Read);
  EXPECT_EQ(head.bytes.size(), 5u);

  EXPECT_EQ(ReadFileHead(dir.Path("none"), 8, head, error), FileHeadResult::NotOpened);
  EXPECT_EQ(error, "no such file or directory");
  EXPECT_EQ(ReadFileHead(dir.Path(""), 8, head, error), FileHeadResult::NotRead);
  EXPECT_EQ(error, "it is a directory");
  EXPECT_EQ(ReadFileHead("/dev/zero", 8, head, error), FileHeadResult::NotRead);
  EXPECT_EQ(error, "it is not a regular file");
}

}  // namespace
